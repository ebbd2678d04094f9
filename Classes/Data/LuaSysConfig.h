#pragma once

#include <string>
#include <vector>

// The game-wide design values of "SysConfig.lua".
class LuaSysConfig {
public:
    struct Power {
        int times = 0;
        int money = 0;
    };
    struct Herosoul {
        int color = 0;  // hero quality
        int num = 0;    // souls needed to recruit a hero of that quality
    };
    struct Equippieces {
        int color = 0;  // equipment quality
        int num = 0;    // pieces needed to compose an item of that quality
    };

    virtual ~LuaSysConfig() {}

    // The resolution scale the scripts' coordinates were written for: the divisor of
    // the script scale factor, so never below 1.
    int resolution_scale_var = 1;
    int Hard_Battle_Ability = 0;  // percent applied to units in hard mode
    int friend_num_limit = 0;
    std::vector<Power> Power_Table;
    std::vector<std::string> Broadcast_Table;
    std::vector<Herosoul> Herosoul_Table;
    std::vector<Equippieces> Equippieces_Table;
    std::string hero_introduce_brenmoor;
    std::string hero_introduce_castelle;
    std::string hero_introduce_morvessan;
    int pass_goldcoin_num = 0;
    float item_exist_time = 0.0f;
    float item_twinkle_time = 0.0f;
    float friend_hero_pos = 0.0f;
};
