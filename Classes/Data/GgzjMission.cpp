/*
 * Loads the challenge ladder from "Ggzj.lua" through the script engine, failing on a null engine,
 * and resets every number to zero and every table to empty.
 */
#include "Data/GgzjMission.h"

#include "Data/LuaEngine.h"

bool GgzjMission::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadGgzjMissionScriptFile("Ggzj.lua", *this);
}

void GgzjMission::reset()
{
    _buff_low_var = 0;
    _buff_medium_var = 0;
    _buff_high_var = 0;
    _time_limit_var = 0;
    _time_buff_var = 0;
    _buff_value_var = 0;
    _award_point_var = 0;
    _award_copper_var = 0;
    m_MapId = 0;
    m_MaskId = 0;
    _music_var = 0;
    Award_Rank_Table.clear();
    m_Groups.clear();
    Difficulty_Table.clear();
}
