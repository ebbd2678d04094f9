#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Data/ObjectAttribute.h"

// A hero group: its members and the bonuses it gives.
struct GroupInfo {
    std::string name;
    std::vector<uint64_t> npc;  // member model ids
    float defense = 0.0f;
    float life = 0.0f;
    float attack = 0.0f;
};

// The hero groups, "Wjzh.lua".
class GroupTable : public ObjectAttribute {
public:
    GroupTable() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;
    void reset() override { m_Groups.clear(); }

    std::vector<GroupInfo> m_Groups;
};
