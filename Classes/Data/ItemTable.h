#pragma once

#include <string>
#include <vector>

#include "Data/ObjectAttribute.h"

// One kind of pick-up item, a row of "item.lua"'s Item_Table.
struct ItemInfo {
    int id = 0;  // 1-based row
    std::string item_name;
    int pic_id = 0;
    int effect_id = 0;
    int add_money = 0;
    float add_life = 0.0f;
    float add_attack = 0.0f;
    float add_defence = 0.0f;
    float add_speed = 0.0f;
    float last_time = 0.0f;
    float damage_range = 0.0f;
    float damage_percent = 0.0f;
    int gold_minnum = 0;
    int gold_maxnum = 0;
    int silver_minnum = 0;
    int silver_maxnum = 0;
};

// One drop list, a row of ItemDrop_Table.
struct ItemDropInfo {
    struct ItemDrop {
        int id = 0;
        float rate = 0.0f;
    };
    int id = 0;  // 1-based row
    std::vector<ItemDrop> drops;
};

// The pick-up kinds and drop lists of a battle field.
class ItemTable : public ObjectAttribute {
public:
    ItemTable() : ObjectAttribute(0) {}

    bool loadFromLuaEngine(LuaEngine* engine) override;
    // Empties the item kinds; the drop lists stay.
    void reset() override { m_Items.clear(); }

    std::vector<ItemInfo> m_Items;
    std::vector<ItemDropInfo> m_ItemDrops;
};
