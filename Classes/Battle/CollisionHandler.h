#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Battle/CollisionParam.h"

// Answers enemy teams that ran into a wall or an obstacle at once (they turn away or go
// on) and starts a team that hit a wall moving again 2.0 to 2.5 s later. Its clock is
// advanced by the battle field's half-second timer.
class CollisionHandler {
public:
    static CollisionHandler* sharedCollisionHandler();
    virtual ~CollisionHandler();

    // Takes ownership of every param; always true.
    bool onCollision(const std::vector<CollisionParam*>& params);
    // Queues the param under its key; false, deleting it, when the key is queued already.
    bool addPendCollision(CollisionParam* param);
    // Restarts the queued teams whose time has come, then advances the clock.
    void onUpdate(float dt);
    void clearPendCollision();

    size_t getPendingCount() const { return m_PendingCollisions.size(); }
    bool isPending(const std::string& key) const { return m_PendingCollisions.count(key) != 0; }
    float getClock() const { return m_Clock; }

private:
    CollisionHandler() {}
    CollisionHandler(const CollisionHandler&) = delete;
    CollisionHandler& operator=(const CollisionHandler&) = delete;

    std::map<std::string, std::unique_ptr<CollisionParam>> m_PendingCollisions;
    float m_Clock = 0.0f;
};
