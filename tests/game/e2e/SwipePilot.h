#pragma once

// A newcomer's thumb on the battle field: it looks at what the screen shows (the head of
// the line, where it runs, the nearest enemy, the walls just ahead) and says which way to
// swipe. It turns only at right angles, as the line does, never into a wall, and like a
// thumb not more often than a few times a second unless a wall is ahead.

#include <cmath>

#include "Battle/GameLayer.h"
#include "Battle/Team.h"
#include "FieldSight.h"
#include "Helper/QuvUtils.h"
#include "support/CCPointExtension.h"

namespace e2e {

class SwipePilot {
public:
    // The way the line should run now; its own heading when no turn is wanted.
    QUV_DIRECT choose(GameLayer* field)
    {
        const QUV_DIRECT way = wanted(field);
        Team* line = field->getPlayerTeam();
        if (!line || way == line->getDirect())
            return way;
        const bool blocked = wallWithin(field, line->getPosition(), line->getDirect(), kLookAhead);
        if (!blocked && field->getElapsedTime() - m_LastTurn < kTurnInterval)
            return line->getDirect();
        m_LastTurn = field->getElapsedTime();
        return way;
    }

private:
    // How far ahead a wall makes the line turn, and how close counts as level, in points;
    // the shortest time between two turns by choice, in seconds.
    static constexpr float kLookAhead = 72.0f;
    static constexpr float kNear = 24.0f;
    static constexpr float kTurnInterval = 0.3f;

    static QUV_DIRECT wanted(GameLayer* field)
    {
        Team* line = field->getPlayerTeam();
        if (!line || !line->getLeader())
            return QUV_DIRECT_UP;
        const cc::CCPoint head = line->getPosition();
        const QUV_DIRECT heading = line->getDirect();
        const cc::CCPoint ahead = QuvUtils::getVector(heading);
        const cc::CCPoint right(ahead.y, -ahead.x);
        cc::CCPoint target;
        const cc::CCPoint toTarget = nearestEnemy(field, head, target) ? target - head : cc::CCPoint(0, 0);
        const float along = toTarget.x * ahead.x + toTarget.y * ahead.y;
        const float across = toTarget.x * right.x + toTarget.y * right.y;
        const QUV_DIRECT toward = directionOf(across >= 0 ? right : right * -1.0f);
        const QUV_DIRECT away = directionOf(across >= 0 ? right * -1.0f : right);
        auto open = [&](QUV_DIRECT way) { return !wallWithin(field, head, way, kLookAhead); };

        if (!open(heading))
            return open(toward) ? toward : away;
        // Level with the enemy or past it: turn towards it.
        const bool level = along < kNear && std::fabs(across) > kNear;
        if ((level || along < -kNear) && open(toward))
            return toward;
        if (along < -kNear && open(away))
            return away;
        return heading;
    }

    static bool wallWithin(GameLayer* field, const cc::CCPoint& from, QUV_DIRECT way, float reach)
    {
        const cc::CCPoint step = QuvUtils::getVector(way);
        for (float d = 16; d <= reach; d += 16)
            if (field->isInTileForPosition(from + step * d))
                return true;
        return false;
    }

    float m_LastTurn = -1.0f;
};

} // namespace e2e
