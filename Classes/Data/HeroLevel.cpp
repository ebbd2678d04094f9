/*
 * Loads hero growth and equipment fees from "Ability.lua", failing on a null engine, and resets
 * all of them to zero with an empty evolution table.
 */
#include "Data/HeroLevel.h"

#include "Data/LuaEngine.h"

bool HeroLevel::loadFromLuaEngine(LuaEngine* engine)
{
    return engine && engine->loadAbilityScriptFile("Ability.lua", *this);
}

void HeroLevel::reset()
{
    _exp_white_var = 0;
    _exp_green_var = 0;
    _exp_blue_var = 0;
    _exp_purple_var = 0;
    _fee_onecard_var = 0;
    _cardexp_percent_var = 0.0f;
    Hero_Evolve_Table.clear();
    basic_fee = 0;
    ratio_weapon = 0;
    ratio_armor = 0;
    ratio_ornament = 0;
    sale_percent = 0.0f;
}
