/*
 * Loads the arena from "Jwc.lua", failing on a null engine, and resets every number to zero, both
 * tables to empty and both start routes to default ones.
 */
#include "Data/Jwc.h"

#include "Data/LuaEngine.h"

bool Jwc::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadJwcScriptFile("Jwc.lua", *this);
}

void Jwc::reset()
{
    _challenge_times_var = 0;
    _buy_money_var = 0;
    _buy_times_var = 0;
    _time_limit_var = 0;
    m_Speed = 0;
    _exp_var = 0;
    m_MapId = 0;
    m_MaskId = 0;
    _music_var = 0;
    Award_Rank_Table.clear();
    Npc_Table.clear();
    m_PlayerStart = JwcNpcRoute();
    m_OpponentStart = JwcNpcRoute();
}
