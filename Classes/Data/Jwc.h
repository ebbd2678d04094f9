#pragma once

#include <vector>

#include "cocoa/CCGeometry.h"
#include "Data/ObjectAttribute.h"

// A band of arena ranks and what it earns.
struct JwcAwardRank {
    int rankfrom = 0;
    int rankto = 0;
    int point = 0;
    int salary = 0;
    int challengefrom = 0;
    int challengeto = 0;
    int npclevel = 0;
};

// Five model ids of an arena enemy team; a missing entry is 0.
struct JwcNpc {
    int npc[5] = {0, 0, 0, 0, 0};
};

// Where a team enters the arena and how it moves.
struct JwcNpcRoute {
    cc::CCPoint birth_pos;
    int move_type = 0;
};

// The arena, "Jwc.lua".
class Jwc : public ObjectAttribute {
public:
    Jwc() : ObjectAttribute(0) { reset(); }

    bool loadFromLuaEngine(LuaEngine* engine) override;
    void reset() override;

    int _challenge_times_var;
    int _buy_money_var;
    int _buy_times_var;
    int _time_limit_var;
    int m_Speed;  // _speed_var times the resolution scale
    int _exp_var;
    int m_MapId;
    int m_MaskId;
    int _music_var;
    std::vector<JwcAwardRank> Award_Rank_Table;
    std::vector<JwcNpc> Npc_Table;
    JwcNpcRoute m_PlayerStart;
    JwcNpcRoute m_OpponentStart;
};
