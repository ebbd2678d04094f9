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
    // The loot of (group, index), copied to the handed-out list; with `remove` it leaves
    // the list to hand out. {-1, -1, 0, 0} when there is none.
    ItemLoot getLoot(int group, int index, bool remove)
    {
        for (auto it = loots.begin(); it != loots.end(); ++it) {
            if (it->group != group || it->index != index)
                continue;
            const ItemLoot found = *it;
            obtainedLoots.push_back(found);
            if (remove)
                loots.erase(it);
            return found;
        }
        ItemLoot none;
        none.group = -1;
        none.index = -1;
        return none;
    }

    std::vector<ItemLoot> loots;
    std::vector<ItemLoot> obtainedLoots;
};
