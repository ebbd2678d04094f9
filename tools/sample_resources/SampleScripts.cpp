#include <sstream>

#include "SampleFormats.h"
#include "SampleArena.h"
#include "SampleCampaign.h"
#include "SampleEquipment.h"
#include "SampleGrowth.h"
#include "SampleRoster.h"
#include "SampleData.h"
#include "SampleModes.h"

namespace sampledata {

namespace {

// A Lua string literal.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + "\"";
}

std::string point(int x, int y) { return "{x = " + std::to_string(x) + ", y = " + std::to_string(y) + "}"; }

std::string npcEntries(const std::vector<sample::WaveUnit>& units, bool withType)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        out += "npc" + std::to_string(i + 1) + " = {id = " + std::to_string(units[i].model) +
               ", level = " + std::to_string(units[i].level);
        if (withType)
            out += ", type = " + std::to_string(units[i].type);
        out += "}, ";
    }
    return out;
}

std::string waveRow(const sample::Wave& wave, bool withAi, int mapHeight)
{
    std::string row = "  {time = " + std::to_string(wave.time) + ", x = " + std::to_string(wave.x) +
                      ", y = " + std::to_string(wave.y) + ", direction = " + std::to_string(wave.direction) + ",\n   " +
                      npcEntries(wave.units, true) + "\n   move_type = " + std::to_string(wave.moveType) +
                      ", speed = " + std::to_string(wave.speed) +
                      ", drop_type = 0, summon_npc = 0, summon_tasknpc = 0";
    if (withAi)
        row += ", ai = " + std::to_string(wave.ai);
    if (!wave.route.empty()) {
        row += ",\n   route = {";
        for (const auto& p : wave.route)
            row += point(p.first, p.second) + ", ";
        row += "}";
    }
    // Roaming waves keep to the upper two thirds of the field, a tile off the walls.
    row += ",\n   random_range = {x1 = 128, y1 = " + std::to_string((sample::kTopWallRows + 1) * sample::kTileSize) +
           ", x2 = " + std::to_string(sample::kMapColumns * 64 - 128) +
           ", y2 = " + std::to_string(mapHeight * 2 / 3) + "}},\n";
    return row;
}

std::string levelScript(const sample::Chapter& chapter, const sample::Stage& stage)
{
    const sample::MapLayout* map = sample::findMap(stage.mapId);
    const int mapHeight = map ? map->height() : sample::kMapHeight;
    std::ostringstream s;
    s << "-- " << chapter.name << " " << stage.chapter << "-" << stage.section << "\n";
    s << "_chapter_value_var = " << stage.chapter << "\n_chapter_stage_var = " << stage.section
      << "\n_chapter_name_var = " << quoted(stage.name) << "\n_chapter_pic_var = " << stage.chapter
      << "\n_chapter_power_var = " << stage.power << "\n_chapter_challengetimes_var = " << stage.challengeTimes
      << "\n_mapid_var = {" << stage.mapId << ", " << stage.mapId << "}\n_map_height_var = " << mapHeight
      << "\n_time_limit_var = " << stage.timeLimit << "\n_reward_exp_var = " << stage.rewardExp
      << "\n_reward_money_var = " << stage.rewardMoney << "\n_music_var = " << stage.music << "\n";
    s << "Rush_Table = {\n";
    for (const sample::Wave& wave : stage.waves)
        s << waveRow(wave, true, mapHeight);
    s << "}\n";
    // What a won battle may bring, as the stage screen shows it: type 1 hero, 2 soul.
    s << "Normal_Award_Table = {money = " << stage.rewardMoney << ", dropnormal = {";
    int item = 0;
    if (stage.firstClearHero)
        s << "item" << ++item << " = {type = 1, id = " << stage.firstClearHero << ", rate = 1000, rate1 = 1000}, ";
    if (stage.soulModel)
        s << "item" << ++item << " = {type = 2, id = " << stage.soulModel << ", rate = 1000, rate1 = 1000}, ";
    s << "}}\n";
    s << "Hard_Award_Table = {money = " << stage.rewardMoney * 2 << ", dropnormal = {}}\n";
    s << "PassCondition_Table = {type = 0, npc_id = {}, item_id = {}, num = " << stage.passNumber
      << ", time = " << stage.timeLimit << ",\n                      task_name = "
      << quoted("击败" + std::to_string(stage.passNumber) + "名敌人") << "}\n";
    return s.str();
}

const char* const kSysConfig = R"(-- Design values of the sample game.
resolution_scale_var = 2
Hard_Battle_Ability = 150
friend_num_limit = 30
hero_introduce_morvessan = "墨岚：谋士。远程施放风雷弹，打击成群的敌人。"
hero_introduce_brenmoor = "铁砧：战士。近身重击，血厚防高，适合打头阵。"
hero_introduce_castelle = "青羽：弓手。射程最远，能在敌人靠近前先发制人。"
pass_goldcoin_num = 3
item_exist_time = 12
item_twinkle_time = 3
friend_hero_pos = 60
Power_Table = {{times = 1, money = 20}, {times = 2, money = 40}, {times = 3, money = 60}}
Broadcast_Table = {"雾沼的芦苇深处藏着沼王的营地。", "拾取地上的补给能让队伍更强。"}
)";

// The pieces a combination takes, as the stand-in server counts them.
std::string piecesTable()
{
    std::string s = "Equippieces_Table = {";
    for (int quality : sample::combineQualities())
        s += std::string(quality == sample::combineQualities().front() ? "" : ", ") + "{color = " +
             std::to_string(quality) + ", num = " + std::to_string(sample::piecesToCombine(quality)) + "}";
    return s + "}\n";
}

// Skills by id: 1 heavy blow, 2 quick stab, 5 storm bolt, 6 long arrow, 7 mud shot, 10 mending,
// 17 the swamp lord's stomp. Distances in pixels of the 640 x 960 screen.
const char* const kSkills = R"(Skill_Table = {
  [1] = {skill_name = "重击", skill_des = "挥动兵器砸向面前的敌人。", skill_coldtime = 1, attack_range = 96,
         attack_direction = 120, attack_type = 0, damage_range = 0, damage_target = 100, damage_others = 60,
         effect_id1 = 1, sound_id1 = 1, damage_times = 1, icon_pic = 1},
  [2] = {skill_name = "疾刺", skill_des = "迅速连刺两下。", skill_coldtime = 1, attack_range = 80,
         attack_direction = 90, attack_type = 0, damage_target = 90, damage_others = 50,
         effect_id1 = 2, sound_id1 = 2, damage_times = 1, icon_pic = 2},
  [5] = {skill_name = "风雷弹", skill_des = "掷出一团风雷，命中时炸开。", skill_coldtime = 3, attack_range = 280,
         attack_direction = 90, attack_type = 0, damage_target = 130, damage_others = 60,
         effect_id1 = 5, sound_id1 = 3, effect_id2 = 0, bullet_speed = 360, bullet_clear = 300, icon_pic = 5},
  [6] = {skill_name = "穿云箭", skill_des = "一箭射向远处的敌人。", skill_coldtime = 2, attack_range = 320,
         attack_direction = 60, attack_type = 0, damage_target = 110, damage_others = 60,
         effect_id1 = 7, sound_id1 = 4, bullet_speed = 420, bullet_clear = 340, icon_pic = 6},
  [7] = {skill_name = "泥弹", skill_des = "投出一团烂泥。", skill_coldtime = 3, attack_range = 240,
         attack_direction = 90, attack_type = 0, damage_target = 90, damage_others = 50,
         effect_id1 = 11, sound_id1 = 4, bullet_speed = 300, bullet_clear = 260, icon_pic = 7},
  [10] = {skill_name = "止血术", skill_des = "为受伤的同伴疗伤。", skill_coldtime = 4, attack_range = 0,
          attack_direction = 360, attack_type = 5, add_life = 80, damage_target = 100, damage_others = 100,
          effect_id1 = 10, sound_id1 = 5, icon_pic = 10},
  [17] = {skill_name = "沼泽践踏", skill_des = "猛踏地面，震伤周围的一切。", skill_coldtime = 5, attack_range = 110,
          attack_direction = 360, attack_type = 1, damage_range = 120, damage_target = 120, damage_others = 80,
          damage_times = 3, damage_interval = 0.5, effect_id1 = 4, sound_id1 = 7, icon_pic = 17},
}
)";

// Pick-up kinds by row, as the battle field numbers them.
const char* const kItems = R"(Item_Table = {
  {item_name = "银币", pic_id = 1, effect_id = 1, add_money = 1},
  {item_name = "金币", pic_id = 2, effect_id = 1, add_money = 5},
  {item_name = "血瓶", pic_id = 3, effect_id = 2, add_life = 30},
  {item_name = "战刀", pic_id = 4, effect_id = 3, add_attack = 50, last_time = 8},
  {item_name = "铁盾", pic_id = 5, effect_id = 4, add_defence = 50, last_time = 8},
  {item_name = "火雷", pic_id = 6, effect_id = 5, damage_range = 220, damage_percent = 300},
  {item_name = "仙桃", pic_id = 7, effect_id = 2, add_life = 100},
  {item_name = "马蹄铁", pic_id = 8, effect_id = 6, add_speed = 50, last_time = 6},
  {item_name = "宝箱", pic_id = 9, effect_id = 7, gold_minnum = 1, gold_maxnum = 3, silver_minnum = 5, silver_maxnum = 10},
}
ItemDrop_Table = {{item1 = {id = 1, rate = 50}, item2 = {id = 3, rate = 20}}, {item1 = {id = 2, rate = 40}}}
)";

const char* const kAI = R"(AI_Table = {
  {step1 = {life_percent = 50, add_speed = 30, last_time = 5}},
  {step1 = {life_percent = 70, add_attack = 30, last_time = 6}, step2 = {life_percent = 30, add_defense = 40, last_time = 8}},
}
)";

const char* const kGgzj = R"(_time_limit_var = 150
_time_buff_var = 10
_buff_value_var = 10
_map_height_var = 1408
_mapid_var = {3, 3}
_music_var = 12
Difficulty_Table = {{stagefrom = 1, stageto = 10, ratio = 100}, {stagefrom = 11, stageto = 30, ratio = 130}}
Award_Rank_Table = {100, 60, 40}
local scouts = {time = 1, x = 480, y = 260, direction = 2, npc1 = {id = 201, level = 3, type = 1},
                npc2 = {id = 201, level = 3, type = 1}, move_type = 3, speed = 70}
local archers = {time = 8, x = 240, y = 200, direction = 2, npc1 = {id = 203, level = 3, type = 2}, move_type = 4, speed = 0}
local wolves = {time = 4, x = 700, y = 300, direction = 3, npc1 = {id = 205, level = 4, type = 1},
                npc2 = {id = 205, level = 4, type = 1}, move_type = 3, speed = 80}
Rush_Table = {{npc_id = 201, team1 = scouts, team2 = archers}, {npc_id = 205, team1 = wolves, team2 = archers}}
)";

// The arena: the day's challenges and their purchase, and the points each band of ranks
// pays, as the stand-in server counts them.
std::string jwcScript()
{
    const sample::ArenaRules& rules = sample::arenaRules();
    std::string bands;
    for (const sample::ArenaRankBand& band : sample::arenaRankBands())
        bands += std::string(bands.empty() ? "" : ",\n                    ") + "{rankfrom = " + std::to_string(band.rankFrom) +
                 ", rankto = " + std::to_string(band.rankTo) + ", point = " + std::to_string(band.salary) +
                 ", salary = " + std::to_string(band.salary) + ", challengefrom = 1, challengeto = " +
                 std::to_string(band.rankTo) + ", npclevel = 5}";
    return "_challenge_times_var = " + std::to_string(rules.challengesPerDay) + "\n_buy_money_var = " +
           std::to_string(rules.purchasePrice) + "\n_buy_times_var = " + std::to_string(rules.purchasesPerDay) + "\n" +
           R"(_time_limit_var = 120
_speed_var = 56
_exp_var = 20
_mapid_var = {4, 4}
_music_var = 13
_map_height_var = 1408
)" + "Award_Rank_Table = {" + bands + "}\n" +
           R"(Npc_Table = {{npc1 = 202, npc2 = 201, npc3 = 203}, {npc1 = 205, npc2 = 205, npc3 = 203}}
Npc_Route_Table = {{birth_pos = {x = 480, y = 1150}, move_type = 0}, {birth_pos = {x = 480, y = 260}, move_type = 3}}
)";
}

const char* const kNmrq = R"(_map_height_var = 1408
_music_var = 12
_mapid_var = {2, 2}
rush_interval = 10
add_attack = 5
add_life = 10
NormalEnimy_Table = {
  {npc1 = {id = 207, level = 1}, npc2 = {id = 207, level = 1}, speed = 50, drop_type = 1, mine_num = 1, damage_home = 60},
  {npc1 = {id = 201, level = 1}, npc2 = {id = 207, level = 1}, speed = 50, drop_type = 1, mine_num = 2, damage_home = 80},
}
SuperEnimy_Table = {{npc1 = {id = 204, level = 5}, npc2 = {id = 202, level = 4}, speed = 50, max = 2}}
Enimy_pos = {{x = 200, y = 160}, {x = 480, y = 160}, {x = 760, y = 160}}
home_pos = {x = 480, y = 1250}
)";

const char* const kXtdw = R"(_map_height_var = 1408
_music_var = 11
_mapid_var = {1, 1}
Beast_Table = {
  {player_level = 10, npc1 = {id = 227, level = 2, num = 3, speed = 60, interval = 4, rate = 500},
   npc2 = {id = 228, level = 2, num = 2, speed = 90, interval = 6, rate = 300}},
  {player_level = 99, npc1 = {id = 228, level = 6, num = 3, speed = 90, interval = 4, rate = 500},
   npc2 = {id = 229, level = 6, num = 1, speed = 110, interval = 10, rate = 200}},
}
Tree_Table = {{npc = {id = 230, level_ratio = 1, interval = 20, pos1 = {x = 192, y = 640}, pos2 = {x = 768, y = 640}}}}
)";

const char* const kWjzh = R"(Group_Table = {
  {name = "芦苇三友", npc = {101, 102, 103}, defense = 5, life = 5, attack = 5},
  {name = "医者与刺客", npc = {104, 105}, defense = 0, life = 10, attack = 5},
  {name = "乡勇", npc = {106, 107}, defense = 5, life = 5, attack = 0},
}
)";

// Feature ids: 1 hero book, 2 arena, 3 invasion, 4 hunt, 5 ladder, 6 book volume two,
// 7 evolution, 8 dismantling.
const char* const kOpen = R"(Function_Open_Table = {{level = 8, functions = 1}, {level = 10, functions = 2},
                       {level = 12, functions = 3}, {level = 14, functions = 4}, {level = 6, functions = 5},
                       {level = 16, functions = 6}, {level = 5, functions = 7}, {level = 3, functions = 8}}
)";

const char* const kFeatureGuides = R"(PassJY1_Succeed_Table = {{type = 1, text = "精英关卡的敌人更强，奖励也更丰厚。", location = 0}}
Pass18_Fail_Table = {{type = 1, text = "提升武将等级后再来挑战吧。", location = 0}}
Ggzj_Guide_Table = {{type = 1, text = "过关斩将开放了：连续击败一波波敌人，看你能走多远。", location = 0}}
Jwc_Guide_Table = {{type = 1, text = "校场开放了：与其他主公的队伍比试高下。", location = 0}}
Hmfy_Guide_Table = {{type = 1, text = "将星录开放了：集齐一组武将可以获得加成。", location = 0}}
Nmrq_Guide_Table = {{type = 1, text = "营地防守开放了：守住营地，别让敌人冲进来。", location = 0}}
Xtdw_Guide_Table = {{type = 1, text = "围猎开放了：在限定时间内尽量多地捕获猎物。", location = 0}}
)";

// The tutorial's words: type 1 is a tip, type 2 a spotlight on a screen spot (1 the home
// button, 2 the campaign button, 4 the first chapter, 5, 12 and 29 the first three stages,
// 6 the reinforcement picker's first row's help button (the stand-in always lends a hero),
// 7 and 8 the defeat and victory panels' confirm, 10 and 26 the fight team's first and second empty slot, 11 the first hero's button in the
// list of heroes that may join). Each list leads by spotlights to the next battle, or to the
// team where a stage's recruit joins the line and on to the next battle: a spotlight used
// leaves the others' buttons asleep until the next spotlight, and a spotlight whose node is
// not on the screen swallows every touch. So a list a restart resumes starts at the home
// menu, and a recruit's way ends with its pick, whose step goes to the server at once: a
// restart never leads to an empty slot that is no longer there. A spotlight's words name
// what it points at, as the screen shows it, so the words and the light always agree on
// the next step: the pick's words name no hero, as the list's first row that it lights is
// the best hero ready to join, the recruit or one drawn since; nor do the reinforcement's,
// as the lenders change with the player's level and friends.
struct GuideStep {
    int type;
    std::string text;
    int location;
};

std::string guideTable(const std::string& name, const std::vector<GuideStep>& steps)
{
    std::string s = name + " = {\n";
    for (const GuideStep& step : steps)
        s += "  {type = " + std::to_string(step.type) + ", text = " + quoted(step.text) +
             ", location = " + std::to_string(step.location) + "},\n";
    return s + "}\n";
}

std::string guideScript()
{
    static_assert(sample::kTutorialStages == 3, "the tutorial's words are written for three stages");
    const int kStageSpots[] = {5, 12, 29};
    const int kEmptySlotSpots[] = {10, 26};
    const char* const kNumbers[] = {"一", "二", "三"};
    const char* const kFailWords[] = {"胜败乃兵家常事。", "敌人越来越多，试试绕到它们背后。", "先解决弓手，再对付冲过来的敌人。"};
    const char* const kWinWords[] = {"旗开得胜！点「确定」回营。", "干得好！点「确定」回营。",
                                     "新手指引到此结束，祝主公武运昌隆！点「确定」回营。"};
    const std::string chapter = std::string("选择第一章「") + sample::campaign().front().name + "」";
    auto stageWords = [&](const char* verb, int stage) {
        return std::string(verb) + "第" + kNumbers[stage] + "关「" + sample::findStage(1, stage + 1)->name + "」";
    };
    const GuideStep setOut{2, "点「助战」，带上援军出征", 6};
    std::string s = guideTable("Pass1_Before_Table",
                               {{2, "欢迎你，主公！雾沼一带匪患不绝，点「征战」出征。", 2},
                                {2, chapter, 4},
                                {2, stageWords("选择", 0), kStageSpots[0]},
                                {2, "有人愿意借你武将：点「助战」，带上援军出征", 6},
                                {1, "在屏幕上滑动手指，队伍就会朝那个方向转弯。别让队首撞上墙壁！", 0}});
    const char* const kBefore[] = {nullptr, "第二关在等你：点「征战」出发。", "第三关的哨塔里有弓手，小心远处的泥弹。点「征战」出发。"};
    for (int stage = 0; stage < sample::kTutorialStages; ++stage) {
        const std::string pass = "Pass" + std::to_string(stage + 1);
        // A later stage's way starts at the home menu, where a restart resumes it.
        if (kBefore[stage])
            s += guideTable(pass + "_Before_Table",
                            {{2, kBefore[stage], 2}, {2, chapter, 4}, {2, stageWords("选择", stage), kStageSpots[stage]}, setOut});
        s += guideTable(pass + "_Fail_Table", {{2, std::string(kFailWords[stage]) + "点「确定」再试一次。", 7},
                                               {2, stageWords("再次挑战", stage), kStageSpots[stage]},
                                               setOut});
        // Before the next stage, the won stage's recruit joins the line: home, the team's next
        // empty slot, the recruit's button.
        const sample::Stage* won = sample::findStage(1, stage + 1);
        const sample::UnitModel* recruit = won->firstClearHero ? sample::unitModel(won->firstClearHero) : nullptr;
        std::vector<GuideStep> succeed = {{2, kWinWords[stage], 8}};
        if (recruit && stage + 1 < sample::kTutorialStages) {
            const std::string name = std::string("「") + recruit->name + "」";
            succeed.push_back({2, "新武将" + name + "前来投奔！点「主城」回营，充实队伍。", 1});
            succeed.push_back({2, "点「将」字空位，挑选上阵的武将。", kEmptySlotSpots[stage]});
            succeed.push_back({2, "点「上阵」，这位武将就会跟在队伍后面出征。", 11});
        }
        s += guideTable(pass + "_Succeed_Table", succeed);
    }
    return s + kFeatureGuides;
}

std::string chapterScript()
{
    std::string s = "Chapter_Table = {\n";
    for (const sample::Chapter& chapter : sample::campaign())
        s += "  {name = " + quoted(chapter.name) + ", pos = " + point(chapter.mapX * 2, chapter.mapY * 2) +
             ", pic = " + std::to_string(chapter.number) + ", num = " + std::to_string(chapter.stages.size()) +
             ", gold = " + std::to_string(chapter.completeGold) + ", copper = " + std::to_string(chapter.completeCopper) +
             ", info = " + quoted(chapter.info) + "},\n";
    return s + "}\n";
}

// The modes' settings the stand-in server decides by, ahead of each script's own lines.
std::string ladderSettings()
{
    const sample::LadderSettings& ladder = sample::ladder();
    return "_buff_low_var = " + std::to_string(ladder.lowPrice) + "\n_buff_medium_var = " +
           std::to_string(ladder.mediumPrice) + "\n_buff_high_var = " + std::to_string(ladder.highPrice) +
           "\n_award_point_var = " + std::to_string(ladder.pointsPerLevel) + "\n_award_copper_var = " +
           std::to_string(ladder.copperPerLevel) + "\n";
}

std::string invasionSettings()
{
    const sample::InvasionSettings& invasion = sample::invasion();
    return "need_power = " + std::to_string(invasion.stamina) + "\ndaily_times = " + std::to_string(invasion.dailyRuns) +
           "\nhome_life = " + std::to_string(invasion.homeLife) + "\nmine_price = " +
           std::to_string(invasion.treasurePrice) + "\n";
}

std::string huntSettings()
{
    const sample::HuntSettings& hunt = sample::hunt();
    return "need_power = " + std::to_string(hunt.stamina) + "\ndaily_times = " + std::to_string(hunt.dailyRuns) +
           "\ntime_limit = " + std::to_string(hunt.timeLimit) + "\n";
}

} // namespace

void writeScripts(const std::string& root, std::vector<std::string>& failures)
{
    const std::pair<const char*, std::string> scripts[] = {
        {"SysConfig.lua", kSysConfig + piecesTable() + sample::herosoulTable()}, {"skill.lua", kSkills}, {"item.lua", kItems},     {"AIconfig.lua", kAI},
        {"Ggzj.lua", ladderSettings() + kGgzj}, {"Jwc.lua", jwcScript()}, {"Nmrq.lua", invasionSettings() + kNmrq},
        {"Xtdw.lua", huntSettings() + kXtdw},
        {"Wjzh.lua", kWjzh},           {"open.lua", kOpen},    {"Ability.lua", sample::abilityScript()}, {"guide.lua", guideScript()},
        {"Chapter.lua", chapterScript()},
    };
    for (const auto& script : scripts)
        if (!sampleformats::writeFile(root, script.first, script.second))
            failures.push_back(script.first);
    for (const sample::Chapter& chapter : sample::campaign())
        for (const sample::Stage& stage : chapter.stages) {
            const std::string name =
                "stage/QUV_Level_" + std::to_string(stage.chapter) + "_" + std::to_string(stage.section) + ".lua";
            if (!sampleformats::writeFile(root, name, levelScript(chapter, stage)))
                failures.push_back(name);
        }
    if (!sampleformats::writeFile(root, "channel.json", "{\"channelID\": \"sample\"}\n"))
        failures.push_back("channel.json");
}

} // namespace sampledata
