#pragma once

#include <cstdint>
#include <vector>

#include "Data/ObjectAttribute.h"

// One evolution star of a hero.
struct HeroEvolve {
    int star = 0;
    float add_percent = 0.0f;  // fraction the star adds to the level values
    int jjd_num = 0;
    int card_num = 0;
    int64_t fee = 0;
};

// Hero growth and equipment fees, "Ability.lua".
class HeroLevel : public ObjectAttribute {
public:
    HeroLevel() : ObjectAttribute(0) { reset(); }

    bool loadFromLuaEngine(LuaEngine* engine) override;
    void reset() override;

    int _exp_white_var;
    int _exp_green_var;
    int _exp_blue_var;
    int _exp_purple_var;
    int64_t _fee_onecard_var;
    float _cardexp_percent_var;
    std::vector<HeroEvolve> Hero_Evolve_Table;
    int basic_fee;
    int ratio_weapon;
    int ratio_armor;
    int ratio_ornament;
    float sale_percent;
};
