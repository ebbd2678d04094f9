#pragma once

#include <vector>

#include "cocoa/CCRefPtr.h"
#include "Data/ObjectAttribute.h"
#include "Data/RushTable.h"

// One enemy group of the challenge ladder: up to six teams.
struct MissionRushTable {
    int npc_id = 0;
    std::vector<cc::CCRefPtr<RushTable>> teams;
};

// A band of ladder stages and its strength ratio.
struct DifficultyTable {
    int stagefrom = 0;
    int stageto = 0;
    int ratio = 0;
};

// The challenge ladder, "Ggzj.lua".
class GgzjMission : public ObjectAttribute {
public:
    GgzjMission() : ObjectAttribute(0) { reset(); }

    bool loadFromLuaEngine(LuaEngine* engine) override;
    void reset() override;

    int _buff_low_var;
    int _buff_medium_var;
    int _buff_high_var;
    int _time_limit_var;
    int _time_buff_var;
    int _buff_value_var;
    int _award_point_var;
    int _award_copper_var;
    int m_MapId;
    int m_MaskId;
    int _music_var;
    std::vector<int> Award_Rank_Table;
    std::vector<MissionRushTable> m_Groups;
    std::vector<DifficultyTable> Difficulty_Table;
};
