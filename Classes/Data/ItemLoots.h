#pragma once

#include <cstdint>
#include <vector>

// One loot the server decided for a battle, found again by (group, index) when the
// battle field drops it.
struct ItemLoot {
    int group = 0;
    int index = 0;
    int type = 0;  // 1 the server's "npc", 2 "item", 0 otherwise
    uint64_t id = 0;
};

// The loots of a battle: those still to hand out, then those handed out.
class ItemLoots {
public:
    std::vector<ItemLoot> loots;
    std::vector<ItemLoot> obtainedLoots;
};
