/*
 * Builds a team from one scene object, whose speed, attackability, effect type and route all come
 * from the SceneTable. A null table counts as a standing object that cannot be attacked. Members
 * are pinned to the obstacle layer. A walking object goes through the team's death handling once
 * its collision rect covers the first route point.
 */
#include "Battle/ObstacleTeam.h"

#include "Battle/Character.h"
#include "Battle/Obstacle.h"
#include "Data/GameLevel.h"
#include "Helper/SaturatingCast.h"

unsigned int ObstacleTeam::getMoveSpeed()
{
    if (!m_SceneTable || m_SceneTable->move_type == 1)
        return 0;
    return saturatingCast<unsigned int>(m_SceneTable->speed);
}

bool ObstacleTeam::addCharacter(Character* unit, cc::CCNode* parent, const cc::CCPoint& at)
{
    if (!Team::addCharacter(unit, parent, at))
        return false;
    // Both the base and the current z order are set, so later reordering that falls back to the
    // base keeps the trap on its layer.
    unit->setZBase(Obstacle::kZOrder);
    unit->setZOrder(Obstacle::kZOrder);
    return true;
}

bool ObstacleTeam::isBeAttacked() { return m_SceneTable && m_SceneTable->be_attacked; }

int ObstacleTeam::getEffectType() const
{
    const int type = m_SceneTable ? m_SceneTable->effect_type : 0;
    // For example, effect_type 3 stays 3, while 0 or 7 becomes 1.
    return type >= 2 && type <= 4 ? type : 1;
}

cc::CCPoint ObstacleTeam::selectNextRoute()
{
    if (!m_Leader || !m_SceneTable || m_SceneTable->move_type != 2)
        return cc::CCPoint(0, 0);
    return m_SceneTable->selectNextRoute(getPosition());
}

void ObstacleTeam::doOnUpdate(float)
{
    // A walking object without a route point has nowhere to end.
    if (!m_Leader || !m_SceneTable || m_SceneTable->move_type != 2 || m_SceneTable->route.empty())
        return;
    cc::CCRect rect;
    // The rect is taken at scale 1.0 for npc id 25 and at 0.5 for every other object.
    getCollisionRect(rect, m_SceneTable->npc_id == 25 ? 1.0f : 0.5f);
    if (rect.containsPoint(m_SceneTable->route.front()))
        handleTeamMemberDeath(m_Leader);
}
