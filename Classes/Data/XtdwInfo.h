#pragma once

#include <vector>

#include "cocoa/CCGeometry.h"
#include "Data/ObjectAttribute.h"

// The animals hunted at one range of player levels.
struct BeastEnemy {
    struct NPC {
        unsigned int id = 0;
        int level = 0;
        int num = 0;
        float speed = 0.0f;
        float interval = 0.0f;
        float rate = 0.0f;
    };
    int player_level = 0;
    std::vector<NPC> npcs;
};

// A tree of the hunt and where it stands.
struct TreeEnemy {
    int id = 0;
    int level_ratio = 0;
    float interval = 0.0f;
    std::vector<cc::CCPoint> positions;
};

// The hunt, "Xtdw.lua".
class XtdwInfo : public ObjectAttribute {
public:
    XtdwInfo() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    std::vector<BeastEnemy> Beast_Table;
    std::vector<TreeEnemy> Tree_Table;
    int m_MapId = 0;
    int m_MaskId = 0;
    int _music_var = 0;
    int need_power = 0;
    int daily_times = 0;
    float time_limit = 0.0f;
};
