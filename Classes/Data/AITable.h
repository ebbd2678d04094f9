#pragma once

#include <vector>

#include "Data/ObjectAttribute.h"

// One step of an enemy AI list.
struct AIInfo {
    // 1 speed, 2 attack, 3 defence, 4 skill cooldown: the first bonus above 0; else 0.
    int kind = 0;
    float life_percent = 0.0f;
    float add_speed = 0.0f;
    float add_attack = 0.0f;
    float add_defense = 0.0f;
    float reduce_skillcd = 0.0f;
    float last_time = 0.0f;
};

// The enemy AI step lists of "AIconfig.lua", one per AI_Table row.
class AITable : public ObjectAttribute {
public:
    AITable() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;

    std::vector<std::vector<AIInfo>> m_AIInfos;
};
