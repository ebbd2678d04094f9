/*
 * Resets a wave record to empty and walks a route team through its route points, one point per
 * call. The cursor into the route is kept in m_RouteIndex, so successive calls on the same record
 * continue where the last one stopped.
 */
#include "Data/RushTable.h"

void RushTable::reset()
{
    m_Index = 0;
    m_Time = 0;
    m_Position = cc::CCPoint();
    m_Direction = 0;
    m_Npcs.clear();
    m_Speed = 0;
    m_MoveType = 0;
    m_RangeFrom = cc::CCPoint();
    m_RangeTo = cc::CCPoint();
    m_Route.clear();
    m_DropType = 0;
    m_SummonNpc = 0;
    m_SummonTaskNpc = 0;
    m_Ai = 0;
    m_RouteIndex = 0;
    m_Group = 0;
    m_Slot = 0;
    m_Sequence = 0;
}

cc::CCPoint takeRoutePoint(const std::vector<cc::CCPoint>& route, int& index)
{
    if (route.empty())
        return cc::CCPoint();
    // A negative or out-of-range cursor restarts at the first point instead of reading past the
    // vector.
    if (index < 0 || static_cast<size_t>(index) >= route.size())
        index = 0;
    const cc::CCPoint point = route[static_cast<size_t>(index)];
    // With 3 points and index 2, point 2 is returned and the index wraps to 0.
    index = static_cast<size_t>(index) + 1 < route.size() ? index + 1 : 0;
    return point;
}

cc::CCPoint RushTable::selectNextRoute(const cc::CCPoint&)
{
    return m_MoveType == 1 ? takeRoutePoint(m_Route, m_RouteIndex) : cc::CCPoint();
}
