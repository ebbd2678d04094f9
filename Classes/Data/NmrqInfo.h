/*
 * Holds the invasion defence settings that the script loader fills from "Nmrq.lua" through
 * loadFromLuaEngine; the record's base id is always 0.
 */
#pragma once

#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ObjectAttribute.h"
#include "Data/RushTable.h"

// The invasion defence, "Nmrq.lua".
class NmrqInfo : public ObjectAttribute {
public:
    NmrqInfo() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    // The record holds its enemy records through CCRefPtr references.
    std::vector<cc::CCRefPtr<NormalEnemy>> m_NormalEnemies;
    std::vector<cc::CCRefPtr<SuperEnemy>> m_SuperEnemies;
    int m_MapId = 0;
    int m_MaskId = 0;
    int _music_var = 0;
    std::vector<cc::CCPoint> m_EnemyPositions;  // spawn points
    cc::CCPoint home_pos;
    float home_life = 0.0f;
    float rush_interval = 0.0f;
    float add_attack = 0.0f;
    float add_life = 0.0f;
    float mine_price = 0.0f;
    int need_power = 0;
    int daily_times = 0;
};
