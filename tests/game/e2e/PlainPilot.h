#pragma once

// A plainer thumb than SwipePilot, as a newcomer with a mouse plays: it knows one rule, to
// turn towards the nearest enemy (level with it or past it; or, with the line stopped by a
// wall, to the side the enemy lies on), and it never looks for walls. Like a person it acts
// about half a second after it saw: each frame's look at the field becomes a swipe 0.4 to
// 0.6 s of game time later (drawn from its seed), when the line does not run that way then,
// and a hand swipes at most four times a second. Driven by the field's own clock.

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

#include "Battle/Character.h"
#include "Battle/GameLayer.h"
#include "Battle/Team.h"
#include "FieldSight.h"
#include "Helper/QuvUtils.h"
#include "support/CCPointExtension.h"

namespace e2e {

class PlainPilot {
public:
    static constexpr float kReaction = 0.5f;
    static constexpr float kReactionSpread = 0.1f;
    static constexpr float kSwipeGap = 0.25f;

    explicit PlainPilot(unsigned seed) : m_Random(seed) {}

    // Looks at the field now; true with the way to swipe when a look from half a second
    // ago asks for a turn the line has not made.
    bool swipeNow(GameLayer* field, QUV_DIRECT& way)
    {
        Team* line = field ? field->getPlayerTeam() : nullptr;
        if (!line || !line->getLeader())
            return false;
        const float now = field->getElapsedTime();
        QUV_DIRECT seen;
        if (wanted(field, seen)) {
            std::uniform_real_distribution<float> reaction(kReaction - kReactionSpread, kReaction + kReactionSpread);
            // Looks are acted on in the order they were taken.
            const float due = std::max(now + reaction(m_Random), m_Looks.empty() ? 0.0f : m_Looks.back().first);
            m_Looks.emplace_back(due, seen);
        }
        bool due = false;
        while (!m_Looks.empty() && m_Looks.front().first <= now) {
            way = m_Looks.front().second;
            m_Looks.pop_front();
            due = true;
        }
        if (!due || way == line->getDirect() || opposite(way, line->getDirect()) || now - m_LastSwipe < kSwipeGap)
            return false;
        m_LastSwipe = now;
        return true;
    }

private:
    // How close counts as level with the head, in points.
    static constexpr float kNear = 24.0f;

    static bool opposite(QUV_DIRECT a, QUV_DIRECT b)
    {
        const cc::CCPoint sum = QuvUtils::getVector(a) + QuvUtils::getVector(b);
        return std::fabs(sum.x) < 0.5f && std::fabs(sum.y) < 0.5f;
    }

    // The turn the rule asks for now; false for none (no enemy, or the enemy ahead).
    static bool wanted(GameLayer* field, QUV_DIRECT& way)
    {
        Team* line = field->getPlayerTeam();
        cc::CCPoint target;
        if (!nearestEnemy(field, line->getPosition(), target))
            return false;
        const cc::CCPoint ahead = QuvUtils::getVector(line->getDirect());
        const cc::CCPoint right(ahead.y, -ahead.x);
        const cc::CCPoint toTarget = target - line->getPosition();
        const float along = toTarget.x * ahead.x + toTarget.y * ahead.y;
        const float across = toTarget.x * right.x + toTarget.y * right.y;
        const bool stopped = line->getLeader()->getMoveState() != Character::kMoveStateRun;
        if (!stopped && (along >= kNear || std::fabs(across) <= kNear) && along > -kNear)
            return false;
        way = directionOf(across >= 0 ? right : right * -1.0f);
        return true;
    }

    std::mt19937 m_Random;
    float m_LastSwipe = -1.0f;
    // Looks not yet acted on: when each falls due, and the turn it asked for.
    std::deque<std::pair<float, QUV_DIRECT>> m_Looks;
};

} // namespace e2e
