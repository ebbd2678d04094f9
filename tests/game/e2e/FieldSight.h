#pragma once

// What a thumb on the battle field reads off the screen, shared by the end-to-end pilots.

#include "Battle/GameLayer.h"
#include "Battle/Team.h"
#include "cocoa/CCArray.h"
#include "Helper/QuvUtils.h"
#include "support/CCPointExtension.h"

namespace e2e {

// Where the enemy unit nearest the point stands; false when the field holds none.
inline bool nearestEnemy(GameLayer* field, const cc::CCPoint& head, cc::CCPoint& found)
{
    float best = -1;
    cc::CCArray* teams = field->getNpcTeams();
    for (unsigned int t = 0; teams && t < teams->count(); ++t) {
        cc::CCArray* members = static_cast<Team*>(teams->objectAtIndex(t))->getMembers();
        for (unsigned int i = 0; members && i < members->count(); ++i) {
            const cc::CCPoint at = static_cast<cc::CCNode*>(members->objectAtIndex(i))->getPosition();
            const float distance = cc::ccpDistance(at, head);
            if (best < 0 || distance < best) {
                best = distance;
                found = at;
            }
        }
    }
    return best >= 0;
}

// The way along one of the four directions that a unit vector of them points.
inline QUV_DIRECT directionOf(const cc::CCPoint& v)
{
    if (v.x > 0.5f)
        return QUV_DIRECT_RIGHT;
    if (v.x < -0.5f)
        return QUV_DIRECT_LEFT;
    return v.y > 0 ? QUV_DIRECT_UP : QUV_DIRECT_DOWN;
}

} // namespace e2e
