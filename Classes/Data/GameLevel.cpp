/*
 * Loads one campaign stage from its level script, resets it to empty values, and picks route
 * points for scene objects.
 */
#include "Data/GameLevel.h"

#include <cstdio>

#include "Data/LuaEngine.h"

GameLevel::GameLevel(unsigned int id) : ObjectAttribute(id) {}

bool GameLevel::loadFromLuaEngine(LuaEngine* engine, unsigned int chapter, unsigned int stage)
{
    char name[64];
    // Chapter 2, stage 15 gives "QUV_Level_2_15.lua", and 64 bytes hold any two unsigned values.
    std::snprintf(name, sizeof(name), "QUV_Level_%u_%u.lua", chapter, stage);
    // A null engine returns false without building anything further.
    return engine && engine->loadLevelScriptFile(name, *this);
}

void GameLevel::reset(unsigned int id)
{
    _chapter_value_var = 0;
    _chapter_stage_var = 0;
    _chapter_name_var.clear();
    _chapter_pic_var = 0;
    _chapter_power_var = 0;
    _chapter_challengetimes_var = 0;
    m_MapId = 0;
    m_MaskId = 0;
    _time_limit_var = 0;
    _reward_exp_var = 0;
    _reward_money_var = 0;
    _music_var = 0;
    m_RushTables.clear();
    m_SceneTables.clear();
    m_PassCondition.type = 0;
    m_PassCondition.num = 0;
    m_PassCondition.time = 0;
    m_PassCondition.npc_id.clear();
    m_PassCondition.item_id.clear();
    m_PassCondition.task_name.clear();
    // Replacing both award tables with defaults clears their money and drops together.
    m_NormalAward = AwardTable();
    m_HardAward = AwardTable();
    m_ID = id;
}

cc::CCPoint SceneTable::selectNextRoute(const cc::CCPoint&)
{
    // The from argument is unused, and objects of any other move type get a default-constructed
    // point.
    return move_type == 2 ? takeRoutePoint(route, m_RouteIndex) : cc::CCPoint();
}
