/*
 * Builds the collision record that the handler queues, finds its teams by position, and makes a
 * key from the teams' object ids.
 */
#include "Battle/CollisionParam.h"

#include "Battle/Team.h"

CollisionParam* CollisionParam::create(cc::CCArray* teams, int type, float delay, unsigned int value1,
                                       unsigned int value2)
{
    CollisionParam* param = new CollisionParam();
    param->m_Teams.reset(teams);
    param->m_Type = type;
    param->m_Delay = delay;
    param->m_Value1 = value1;
    param->m_Value2 = value2;
    return param;
}

std::string CollisionParam::key() const
{
    std::string key;
    for (unsigned int i = 0; i < teamCount(); ++i)
        key += std::to_string(m_Teams->objectAtIndex(i)->m_uID) + ",";
    return key;
}

Team* CollisionParam::teamAt(unsigned int index) const
{
    return index < teamCount() ? static_cast<Team*>(m_Teams->objectAtIndex(index)) : nullptr;
}
