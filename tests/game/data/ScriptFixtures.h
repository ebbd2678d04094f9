/*
 * Holds one valid Lua data script per loader as a raw string constant, plus replaced, which tests
 * use to swap or cut one piece of text to build a broken or altered copy. Many fixtures carry odd
 * values on purpose: numbers where text is expected, rows that are not tables and kinds out of
 * range. One script then exercises both normal reading and the loaders' conversions.
 */
#pragma once

#include <string>

// Data scripts for the loader tests: a complete, valid set. Tests derive broken
// variants with `replaced`.
namespace scripts {

// Replaces only the first occurrence of from and returns the text unchanged when from is absent,
// so a caller that needs the edit must check that the result differs, as the missing-list test
// does.
inline std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// hero_introduce_castelle is a number and Broadcast_Table holds a number and a table, so both are
// read back as text; Herosoul_Table has two rows of colour 1, and both are kept.
const char* const kSysConfig = R"(
resolution_scale_var = 2
Hard_Battle_Ability = 150
friend_num_limit = 30
hero_introduce_brenmoor = "brave"
hero_introduce_castelle = 12
pass_goldcoin_num = 3
item_exist_time = 5.5
item_twinkle_time = 2
friend_hero_pos = 40
Power_Table = {{times = 1, money = 10}, {times = 2, money = 20}}
Broadcast_Table = {"hello", 5, {}}
Herosoul_Table = {{color = 1, num = 10}, {color = 1, num = 20}, {color = 2, num = 30}}
Equippieces_Table = {{color = 3, num = 7}}
)";

// The first wave lists npc1, npc2 and npc4 with no npc3, so reading stops after two. Its npc type
// 5, move_type 258, scene level 0, is_clear = 0 and the second scene row's range = 5 each exercise
// a conversion checked by the level test.
const char* const kLevel = R"(
_chapter_value_var = 1
_chapter_stage_var = 2
_chapter_name_var = "Ford"
_chapter_pic_var = 7
_chapter_power_var = 6
_chapter_challengetimes_var = 3
_mapid_var = {4, 9}
_map_height_var = 100
_time_limit_var = 120
_reward_exp_var = 50
_reward_money_var = 500
_music_var = 11
Rush_Table = {
  {time = 5, x = 10, y = 20, direction = 3,
   npc1 = {id = 101, level = 2, type = 5}, npc2 = {id = 102, level = 3, type = 2}, npc4 = {id = 104, level = 1, type = 3},
   move_type = 258, speed = 3, drop_type = 1, summon_npc = 2, summon_tasknpc = 301, ai = 2,
   route = {{x = 0, y = 0}, {x = 40, y = 60}}, random_range = {x1 = 0, y1 = 0, x2 = 10, y2 = 10}},
  {time = 9, x = 0, y = 0, direction = 1, npc1 = {id = 105, level = 1, type = 3}},
}
Normal_Award_Table = {money = 100, dropnormal = {item1 = {type = 3, id = 7, rate = 250, rate1 = 1000},
                                                 item2 = {type = 7, id = 8, rate = 5, rate1 = 0}}}
Hard_Award_Table = {money = 200, dropnormal = {}}
PassCondition_Table = {type = 2, npc_id = {101, 102}, item_id = {5}, num = 3, time = 60,
                       area = {x1 = 0, y1 = 0, x2 = 100, y2 = 100}, task_name = "Defeat the guards"}
Scene_Table = {
  {npc_id = 401, level = 0, x = 50, y = 50, direction = 4, interval = 1.5, effect_type = 2, be_attacked = 1,
   is_clear = 0, speed = 2, move_type = 1, route = {x = 5, y = 5}, damage = 150,
   range = {x1 = 1, y1 = 2, x2 = 3, y2 = 4}, new_speed = 7, lasttime = 3},
  {npc_id = 402, level = 3, x = 0, y = 0, is_clear = false, range = 5},
}
)";

// Row 7 fills every field, row 1001 has a numeric name and few fields, and row 1002 is a string
// instead of a table, so loading id 1002 is refused.
const char* const kSkill = R"(
Skill_Table = {
  [7] = {skill_name = "Slash", skill_des = "Cuts", skill_coldtime = 5, attack_range = 101, attack_direction = 90,
         attack_type = 2, damage_range = 40, damage_target = 1, damage_others = 4, effect_id1 = 3, sound_id1 = 4,
         add_attack = 10, add_life = 20, damage_times = 0, damage_interval = 0.5, effect_id2 = 6, sound_id2 = 8,
         bullet_speed = 100, bullet_clear = 10, bomb_range = 20, bomb_time = 1.5, bomb_damage = 2, icon_pic = 33,
         reduce_speed = 30, damage_burn = 15, add_speed = 25, state_time = 3, fire_time = 4, fire_damage = 50,
         fire_range = -3, damage_tolife = 10, reduce_defense = 20},
  [1001] = {skill_name = 5, damage_times = 3},
  [1002] = "not a row",
}
)";

// The second item's name is a table, which reads as empty text, and the second drop list is empty;
// ids come from row positions.
const char* const kItem = R"(
Item_Table = {
  {item_name = "Potion", pic_id = 1, effect_id = 2, add_money = 3, add_life = 5, add_attack = 10, add_defence = 15,
   add_speed = 20, last_time = 8, damage_range = 100, damage_percent = 250, gold_minnum = 1, gold_maxnum = 2,
   silver_minnum = 3, silver_maxnum = 4},
  {item_name = {}},
}
ItemDrop_Table = {{item1 = {id = 1, rate = 30}, item2 = {id = 2, rate = 70}}, {}}
)";

// Four rows: steps of different kinds, a row without step1, a plain number, and a row using
// add_defense and reduce_skillcd.
const char* const kAI = R"(
AI_Table = {
  {step1 = {life_percent = 50, add_speed = 0, add_attack = 20, last_time = 3}, step2 = {add_speed = 10, add_attack = 20},
   step3 = {}},
  {step2 = {add_speed = 5}},
  7,
  {step1 = {add_defense = 1}, step2 = {reduce_skillcd = 2}},
}
)";

// The group names the same local team seven times, one more than is read, and Award_Rank_Table
// holds 20.7 to show truncation.
const char* const kGgzj = R"(
_buff_low_var = 1
_buff_medium_var = 2
_buff_high_var = 3
_time_limit_var = 90
_time_buff_var = 5
_buff_value_var = 6
_award_point_var = 7
_award_copper_var = 8
_map_height_var = 100
_mapid_var = {3, 4}
_music_var = 12
Difficulty_Table = {{stagefrom = 1, stageto = 10, ratio = 100}, {stagefrom = 11, stageto = 20, ratio = 150}}
Award_Rank_Table = {10, 20.7}
local team = {time = 1, x = 10, y = 20, direction = 2, npc1 = {id = 1, level = 4, type = 3},
              npc2 = {id = 2, level = 5, type = 2}, speed = 3, ai = 5}
Rush_Table = {{npc_id = 9, team1 = team, team2 = team, team3 = team, team4 = team, team5 = team, team6 = team,
               team7 = team}, {npc_id = 10}}
)";

// The first route row gives the player start, the second the opponent start, and the third changes
// neither.
const char* const kJwc = R"(
_challenge_times_var = 5
_buy_money_var = 50
_buy_times_var = 2
_time_limit_var = 180
_speed_var = 3
_exp_var = 40
_mapid_var = {6, 7}
_music_var = 13
_map_height_var = 100
Award_Rank_Table = {{rankfrom = 1, rankto = 10, point = 5, salary = 100, challengefrom = 1, challengeto = 3, npclevel = 20}}
Npc_Table = {{npc1 = 11, npc2 = 12}}
Npc_Route_Table = {{birth_pos = {x = 10, y = 20}, move_type = 1}, {birth_pos = {x = 30, y = 40}, move_type = 2},
                   {birth_pos = {x = 50, y = 60}, move_type = 3}}
)";

// The normal wave lists nine npcs and SuperEnimy max is 3.9. _mapid_var comes after the enemy
// tables, so removing it fails the load after those tables are read.
const char* const kNmrq = R"(
_map_height_var = 100
_music_var = 14
need_power = 5
daily_times = 3
home_life = 1000
rush_interval = 12.5
add_attack = 2
add_life = 3
mine_price = 4
NormalEnimy_Table = {
  {npc1 = {id = 1, level = 1}, npc2 = {id = 2, level = 1}, npc3 = {id = 3, level = 1}, npc4 = {id = 4, level = 1},
   npc5 = {id = 5, level = 1}, npc6 = {id = 6, level = 1}, npc7 = {id = 7, level = 1}, npc8 = {id = 8, level = 1},
   npc9 = {id = 9, level = 2}, speed = 3, drop_type = 1, mine_num = 2, damage_home = 5.5},
}
SuperEnimy_Table = {{npc1 = {id = 20, level = 5, type = 2}, speed = 2, max = 3.9}}
_mapid_var = {8, 9}
Enimy_pos = {{x = 10, y = 20}, {x = 30, y = 40}}
home_pos = {x = 50, y = 50}
)";

// player_level 10.8 is truncated and rate 250 reads as 0.25.
const char* const kXtdw = R"(
_map_height_var = 100
_music_var = 15
need_power = 4
daily_times = 2
time_limit = 60.5
_mapid_var = {10, 11}
Beast_Table = {{player_level = 10.8, npc1 = {id = 227, level = 3, num = 4, speed = 2, interval = 1.5, rate = 250},
                npc2 = {id = 228, level = 1, num = 1, speed = 1, interval = 2, rate = 1000}}}
Tree_Table = {{npc = {id = 300, level_ratio = 2, interval = 9, pos1 = {x = 10, y = 20}, pos2 = {x = 0, y = 0}}}}
)";

// npc -1 becomes UINT64_MAX, the number row is skipped, and the third row's name is a table.
const char* const kWjzh = R"(
Group_Table = {{name = "Brothers", npc = {7, -1}, defense = 10, life = 20, attack = 30}, 5, {name = {}, npc = {8}}}
)";

// Rows stay in file order although their levels are not sorted.
const char* const kOpen = R"(
Function_Open_Table = {{level = 10, functions = 3}, {level = 20, functions = 3}, {level = 15, functions = 4},
                       {level = 12, functions = 5}}
)";

// copper 1e10 needs more than 32 bits, gold -5 saturates at 0, and name 2 and info {} test text
// conversion.
const char* const kChapter = R"(
Chapter_Table = {
  {name = "Hills", pos = {x = 100, y = 50}, pic = 1, num = 10, gold = 5, copper = 1e10, info = "first"},
  {name = 2, pos = {x = 0, y = 0}, pic = 2, num = 0, gold = -5, copper = 0, info = {}},
  {name = "Plains", pos = {x = 1, y = 1}, pic = 3, num = -2},
}
)";

// Negative fees and a repeated star 1 row are kept as they stand.
const char* const kAbility = R"(
_exp_white_var = 1
_exp_green_var = 2
_exp_blue_var = 3
_exp_purple_var = 4
_fee_onecard_var = -1
_cardexp_percent_var = 15
Hero_Evolve_Table = {{star = 1, add_percent = 10, jjd_num = 5, card_num = 1, fee = 1000},
                     {star = 3, add_percent = 30, jjd_num = 15, card_num = 3, fee = -7},
                     {star = 1, add_percent = 12, jjd_num = 6, card_num = 1, fee = 1100}}
Equip_Update_Table = {basic_fee = 100, ratio_weapon = 2, ratio_armor = 3, ratio_ornament = 4, sale_percent = 60}
)";

// Types 0, 1, 2 and 5, a numeric text, a table text and a bare number row cover each mapping of
// the first guide list.
const char* const kGuide = R"(
Pass1_Before_Table = {{type = 1, text = "tip", location = 3}, {type = 2, text = 5}, {type = 0}, {type = 5, text = {}}, 7}
Xtdw_Guide_Table = {{type = 2, text = "hunt", location = 9}}
)";

} // namespace scripts
