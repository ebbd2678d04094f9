/*
 * Turns enemy teams away from walls and obstacles, and restarts wall-hit teams later. onCollision
 * owns each param for one loop pass. The param is deleted when the pass ends unless a wall hit
 * releases it into the pending map, keyed by the teams' ids. A timer drives onUpdate, which
 * restarts the teams whose time has passed and then advances the shared clock.
 */
#include "Battle/CollisionHandler.h"

#include "Battle/CollisionParam.h"
#include "Battle/ObstacleTeam.h"
#include "Battle/Team.h"
#include "Data/RushTable.h"

CollisionHandler* CollisionHandler::sharedCollisionHandler()
{
    static CollisionHandler* handler = new CollisionHandler();  // for the program's life
    return handler;
}

CollisionHandler::~CollisionHandler() {}

bool CollisionHandler::onCollision(const std::vector<CollisionParam*>& params)
{
    for (CollisionParam* given : params) {
        // Because the param is owned here, every param that is not queued is deleted when its pass
        // ends, including the skipped ones.
        std::unique_ptr<CollisionParam> param(given);
        Team* team = param->teamAt(0);
        if (param->teamCount() == 1) {
            RushTable* wave = team->getRushTable();
            if (team->isPlayer() || !wave || wave->m_MoveType == 0)
                continue;
            team->setDirect(team->autoTurn());
            team->run();
            param->m_RestartTime = m_Clock + 2.0f;
            // If this key is already queued, this param is deleted and the earlier restart time
            // stands.
            addPendCollision(param.release());
        } else if (param->teamCount() == 2) {
            // An obstacle's answer is immediate; nothing waits for a restart.
            ObstacleTeam* obstacle = dynamic_cast<ObstacleTeam*>(param->teamAt(1));
            if (obstacle && obstacle->getEffectType() == 1) {
                team->setDirect(team->autoTurn());
                team->run();
            }
        }
    }
    return true;
}

bool CollisionHandler::addPendCollision(CollisionParam* param)
{
    std::unique_ptr<CollisionParam> owned(param);
    const std::string key = owned->key();
    if (m_PendingCollisions.count(key) != 0)
        return false;
    m_PendingCollisions[key] = std::move(owned);
    return true;
}

void CollisionHandler::onUpdate(float dt)
{
    std::vector<std::string> due;
    for (const auto& entry : m_PendingCollisions) {
        // The comparison is strict, so a restart time equal to the clock waits one more tick.
        if (!(entry.second->m_RestartTime < m_Clock))
            continue;
        Team* team = entry.second->teamAt(0);
        // A team that died while it waited stays where it is.
        if (team && !team->isDead())
            team->aiStart();
        // Keys are erased after the loop, because erasing inside the range-for would invalidate
        // its iterator. A dead team's entry is dropped as well.
        due.push_back(entry.first);
    }
    for (const std::string& key : due)
        m_PendingCollisions.erase(key);
    m_Clock += dt;
}

void CollisionHandler::clearPendCollision() { m_PendingCollisions.clear(); }
