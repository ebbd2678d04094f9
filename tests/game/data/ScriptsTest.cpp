/*
 * Runs each of the engine's Lua data loaders over the fixtures in ScriptFixtures.h, which are
 * written to resource files with write, and checks every field read back. It checks how values are
 * scaled and converted, and what a record keeps when a load fails. setScales(resolution, script)
 * sets k = resolution / script; lengths are multiplied by k. Level-style positions also flip y
 * against the map height, so y' = (H − y) × k, with H = 100 in these scripts. Later tests check
 * that skill and item scripts are kept between loads and read again only once their file changes.
 */
#include <cstdint>
#include <cmath>
#include <functional>

#include "Data/AITable.h"
#include "Data/GameLevel.h"
#include "Data/ItemTable.h"
#include "Data/SkillAttribute.h"
#include "FileOpenWatch.h"
#include "GameDataTest.h"
#include "ScriptFixtures.h"
#include "TempFolders.h"

using cc::CCPoint;
using scripts::replaced;

namespace {

::testing::AssertionResult near(const CCPoint& actual, float x, float y)
{
    // Both coordinates must lie within 1e-4 of the expected point; on failure the message shows
    // the actual and expected pairs, which EXPECT_TRUE prints.
    if (std::fabs(actual.x - x) < 1e-4f && std::fabs(actual.y - y) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

class ScriptsTest : public DataTest {
protected:
    // Loads the named script into a fresh record with one of the engine's loaders.
    template <class Record>
    static std::function<bool(const char*)> loader(bool (LuaEngine::*load)(const char*, Record&))
    {
        // Captures the member-function pointer by value and builds a default Record on every call,
        // so each load starts from a fresh record and only the bool result survives.
        return [load](const char* name) {
            Record record;
            return (engine()->*load)(name, record);
        };
    }
};

TEST_F(ScriptsTest, SysConfigReadsEveryValue)
{
    write("SysConfig.lua", scripts::kSysConfig);
    LuaSysConfig config;
    ASSERT_TRUE(engine()->loadSysConfigScriptFile("SysConfig.lua", &config));
    EXPECT_EQ(config.resolution_scale_var, 2);
    EXPECT_EQ(config.Hard_Battle_Ability, 150);
    EXPECT_EQ(config.friend_num_limit, 30);
    EXPECT_EQ(config.hero_introduce_brenmoor, "brave");
    // The number 12 reads as the text "12", and morvessan, absent from the script, stays empty.
    EXPECT_EQ(config.hero_introduce_castelle, "12");
    EXPECT_EQ(config.hero_introduce_morvessan, "");
    EXPECT_EQ(config.pass_goldcoin_num, 3);
    EXPECT_FLOAT_EQ(config.item_exist_time, 5.5f);
    EXPECT_FLOAT_EQ(config.item_twinkle_time, 2.0f);
    EXPECT_FLOAT_EQ(config.friend_hero_pos, 40.0f);
    ASSERT_EQ(config.Power_Table.size(), 2u);
    EXPECT_EQ(config.Power_Table[1].times, 2);
    EXPECT_EQ(config.Power_Table[1].money, 20);
    // The number 5 reads as "5" and the empty table as empty text, so the list keeps all three
    // places.
    EXPECT_EQ(config.Broadcast_Table, (std::vector<std::string>{"hello", "5", ""}));
    ASSERT_EQ(config.Herosoul_Table.size(), 3u);  // both rows of colour 1 stay
    EXPECT_EQ(config.Herosoul_Table[1].num, 20);
    ASSERT_EQ(config.Equippieces_Table.size(), 1u);
    EXPECT_EQ(config.Equippieces_Table[0].color, 3);
    // A null config pointer makes the load return false.
    EXPECT_FALSE(engine()->loadSysConfigScriptFile("SysConfig.lua", nullptr));
}

TEST_F(ScriptsTest, SysConfigFailuresKeepWhatWasRead)
{
    // A Power row that is no table stops the load before the three later tables.
    write("SysConfig.lua", replaced(scripts::kSysConfig, "{times = 2, money = 20}", "5"));
    LuaSysConfig config;
    EXPECT_FALSE(engine()->loadSysConfigScriptFile("SysConfig.lua", &config));
    // Row 1 was stored before row 2 failed, and scalar values read before the failure keep their
    // values.
    EXPECT_EQ(config.Power_Table.size(), 1u);
    EXPECT_TRUE(config.Broadcast_Table.empty());
    EXPECT_TRUE(config.Herosoul_Table.empty());
    EXPECT_EQ(config.friend_num_limit, 30);
    EXPECT_EQ(logged("SysConfig.lua: Power_Table row 2 is not a table"), 1);

    // No broadcast table is no failure; a scale below 1 would divide by zero later.
    write("SysConfig.lua", replaced(replaced(scripts::kSysConfig, "Broadcast_Table", "Unused"),
                                    "resolution_scale_var = 2", "resolution_scale_var = 0"));
    LuaSysConfig second;
    EXPECT_TRUE(engine()->loadSysConfigScriptFile("SysConfig.lua", &second));
    EXPECT_TRUE(second.Broadcast_Table.empty());
    // The scale is raised to 1 instead of failing the load, and one line records it.
    EXPECT_EQ(second.resolution_scale_var, 1);
    EXPECT_EQ(logged("resolution_scale_var 0 is below 1"), 1);
}

TEST_F(ScriptsTest, LevelScriptReadsStageWavesAwardsPassConditionAndScene)
{
    write("QUV_Level_1_2.lua", scripts::kLevel);
    setScales(3.0f, 2);  // k = 1.5, H = 100
    GameLevel level(0);
    ASSERT_TRUE(level.loadFromLuaEngine(engine(), 1, 2));

    EXPECT_EQ(level._chapter_value_var, 1);
    EXPECT_EQ(level._chapter_stage_var, 2);
    EXPECT_EQ(level._chapter_name_var, "Ford");
    EXPECT_EQ(level._chapter_pic_var, 7);
    EXPECT_EQ(level._chapter_power_var, 6);
    EXPECT_EQ(level._chapter_challengetimes_var, 3);
    EXPECT_EQ(level.m_MapId, 4);
    EXPECT_EQ(level.m_MaskId, 9);
    EXPECT_EQ(level._time_limit_var, 120);
    EXPECT_EQ(level._reward_exp_var, 50);
    EXPECT_EQ(level._reward_money_var, 500);
    EXPECT_EQ(level._music_var, 11);

    ASSERT_EQ(level.m_RushTables.size(), 2u);
    const RushTable& wave = *level.m_RushTables[0];
    EXPECT_EQ(wave.m_Index, 1);
    EXPECT_EQ(wave.m_Time, 5);
    // Worked: x = 10 × 1.5 = 15, y = (100 − 20) × 1.5 = 120.
    EXPECT_TRUE(near(wave.m_Position, 15, 120));
    EXPECT_EQ(wave.m_Direction, 3);
    ASSERT_EQ(wave.m_Npcs.size(), 2u);  // npc3 is missing, so npc4 is never read
    EXPECT_EQ(wave.m_Npcs[0].slot, 1);
    EXPECT_EQ(wave.m_Npcs[0].id, 101u);
    EXPECT_EQ(wave.m_Npcs[0].level, 2u);
    EXPECT_EQ(wave.m_Npcs[0].type, 1);  // 5 is no strong kind
    EXPECT_EQ(wave.m_Npcs[1].type, 2);
    EXPECT_EQ(wave.m_MoveType, 2);     // 258 in 8 bits
    EXPECT_EQ(wave.m_Speed, 4u);       // 3 × 1.5 = 4.5, truncated
    EXPECT_EQ(wave.m_DropType, 1);
    EXPECT_EQ(wave.m_SummonNpc, 2);
    EXPECT_EQ(wave.m_SummonTaskNpc, 301);
    EXPECT_EQ(wave.m_Ai, 2);
    ASSERT_EQ(wave.m_Route.size(), 3u);  // two points, then the wave's own position
    // Route (0, 0) flips to (0, 150), and (40, 60) becomes (60, (100 − 60) × 1.5 = 60).
    EXPECT_TRUE(near(wave.m_Route[0], 0, 150));
    EXPECT_TRUE(near(wave.m_Route[1], 60, 60));
    EXPECT_TRUE(near(wave.m_Route[2], 15, 120));
    // random_range corners convert the same way: (0, 0) to (0, 150) and (10, 10) to (15, 135).
    EXPECT_TRUE(near(wave.m_RangeFrom, 0, 150));
    EXPECT_TRUE(near(wave.m_RangeTo, 15, 135));
    const RushTable& second = *level.m_RushTables[1];
    EXPECT_EQ(second.m_Npcs.at(0).type, 3);
    // The second wave has no route, so its route is only its own (0, 0) position flipped to (0,
    // 150); with no random_range, its range end stays (0, 0).
    ASSERT_EQ(second.m_Route.size(), 1u);
    EXPECT_TRUE(near(second.m_Route[0], 0, 150));
    EXPECT_TRUE(near(second.m_RangeTo, 0, 0));

    EXPECT_EQ(level.m_NormalAward.money, 100);
    ASSERT_EQ(level.m_NormalAward.drops.size(), 2u);
    EXPECT_EQ(level.m_NormalAward.drops[0].type, 3);
    EXPECT_EQ(level.m_NormalAward.drops[0].id, 7);
    // Drop rates are divided by 1000: 250 gives 0.25 and 1000 gives 1.0.
    EXPECT_FLOAT_EQ(level.m_NormalAward.drops[0].rate, 0.25f);
    EXPECT_FLOAT_EQ(level.m_NormalAward.drops[0].rate1, 1.0f);
    EXPECT_EQ(level.m_NormalAward.drops[1].type, 0);  // 7 is no award kind
    EXPECT_EQ(level.m_HardAward.money, 200);
    EXPECT_TRUE(level.m_HardAward.drops.empty());

    const PassConditionTable& pass = level.m_PassCondition;
    EXPECT_EQ(pass.type, 2);
    EXPECT_EQ(pass.npc_id, (std::vector<int>{101, 102}));
    EXPECT_EQ(pass.item_id, std::vector<int>{5});
    EXPECT_EQ(pass.num, 3);
    EXPECT_EQ(pass.time, 60);
    // The pass area converts like a position: (0, 0) to (0, 150) and (100, 100) to (150, 0).
    EXPECT_TRUE(near(pass.areaFrom, 0, 150));
    EXPECT_TRUE(near(pass.areaTo, 150, 0));
    EXPECT_EQ(pass.task_name, "Defeat the guards");

    ASSERT_EQ(level.m_SceneTables.size(), 2u);
    const SceneTable& object = level.m_SceneTables[0];
    EXPECT_EQ(object.npc_id, 401);
    EXPECT_EQ(object.level, 1);  // 0 becomes 1
    // (50, 50) becomes (75, (100 − 50) × 1.5 = 75).
    EXPECT_TRUE(near(object.position, 75, 75));
    EXPECT_EQ(object.direction, 4);
    EXPECT_FLOAT_EQ(object.interval, 1.5f);
    EXPECT_EQ(object.effect_type, 2);
    EXPECT_TRUE(object.be_attacked);
    EXPECT_TRUE(object.is_clear);  // Lua truth: 0 is true
    // Speed 2 × 1.5 = 3.
    EXPECT_FLOAT_EQ(object.speed, 3.0f);
    EXPECT_EQ(object.move_type, 1);
    ASSERT_EQ(object.route.size(), 1u);
    // The script's route is a single point table; (5, 5) becomes (7.5, 142.5).
    EXPECT_TRUE(near(object.route[0], 7.5f, 142.5f));
    // Damage is divided by 100 instead of scaled: 150 gives 1.5.
    EXPECT_FLOAT_EQ(object.damage, 1.5f);
    // Range corners (1, 2) and (3, 4) become (1.5, 147) and (4.5, 144).
    EXPECT_TRUE(near(object.rangeFrom, 1.5f, 147));
    EXPECT_TRUE(near(object.rangeTo, 4.5f, 144));
    // new_speed keeps its script value of 7 under k = 1.5.
    EXPECT_FLOAT_EQ(object.new_speed, 7.0f);
    EXPECT_FLOAT_EQ(object.lasttime, 3.0f);
    EXPECT_FALSE(level.m_SceneTables[1].is_clear);
    EXPECT_EQ(level.m_SceneTables[1].level, 3);
    EXPECT_TRUE(near(level.m_SceneTables[1].rangeTo, 0, 0));  // range 5 is no table
}

TEST_F(ScriptsTest, LevelPositionsFollowTheScriptScale)
{
    write("QUV_Level_1_1.lua", scripts::kLevel);
    struct Case {
        float resolutionScale;
        int scriptScale;
        float x, y;
    };
    // (10, 20) on a map 100 high.
    for (const Case& c : {Case{2, 2, 10, 80}, Case{2, 1, 20, 160}, Case{1, 1, 10, 80}}) {
        // For (10, 20): k = 2/2 = 1 gives (10, 80); k = 2/1 = 2 gives (20, (100 − 20) × 2 = 160);
        // k = 1 gives (10, 80) again.
        setScales(c.resolutionScale, c.scriptScale);
        GameLevel level(0);
        ASSERT_TRUE(level.loadFromLuaEngine(engine(), 1, 1));
        EXPECT_TRUE(near(level.m_RushTables.at(0)->m_Position, c.x, c.y)) << c.resolutionScale << "/" << c.scriptScale;
    }
}

TEST_F(ScriptsTest, LevelFailures)
{
    // Each block writes its own variant to the same file and loads it into a record it owns, so
    // each record's state after failure can be checked on its own.
    auto load = [this](const std::string& text, GameLevel& level) {
        write("QUV_Level_3_1.lua", text);
        return level.loadFromLuaEngine(engine(), 3, 1);
    };
    {
        // No map: the record is reset to all zero.
        GameLevel level(5);
        EXPECT_FALSE(load(replaced(scripts::kLevel, "_mapid_var = {4, 9}", ""), level));
        EXPECT_EQ(level._chapter_value_var, 0);
        EXPECT_EQ(level._chapter_name_var, "");
        EXPECT_EQ(level._time_limit_var, 0);
        EXPECT_TRUE(level.m_RushTables.empty());
        // Only the id given at construction survives the reset.
        EXPECT_EQ(level.m_ID, 5u);
    }
    {
        // A third wave row that is no table: no wave of the list survives.
        GameLevel level(0);
        EXPECT_FALSE(load(replaced(scripts::kLevel, "type = 3}},\n}", "type = 3}}, 5,\n}"), level));
        EXPECT_TRUE(level.m_RushTables.empty());
        // A value that comes before Rush_Table in the script is zeroed as well, so this failure
        // resets the whole record.
        EXPECT_EQ(level._reward_money_var, 0);
        EXPECT_EQ(logged("Rush_Table row 3 is not a table"), 1);
    }
    {
        // No hard award: the normal award stays, the pass condition and scene stay empty.
        GameLevel level(0);
        EXPECT_FALSE(load(replaced(scripts::kLevel, "Hard_Award_Table", "Hard_Award"), level));
        EXPECT_EQ(level.m_NormalAward.money, 100);
        EXPECT_EQ(level.m_RushTables.size(), 2u);
        EXPECT_EQ(level.m_PassCondition.type, 0);
        EXPECT_TRUE(level.m_SceneTables.empty());
        EXPECT_EQ(logged("Hard_Award_Table is not a table"), 1);
    }
    {
        // No time limit would lose the battle at once: the load fails.
        GameLevel level(0);
        EXPECT_FALSE(load(replaced(scripts::kLevel, "_time_limit_var = 120", ""), level));
        EXPECT_EQ(logged("_time_limit_var is missing"), 1);
    }
    {
        // Without a scene table the load succeeds.
        GameLevel level(0);
        EXPECT_TRUE(load(replaced(scripts::kLevel, "Scene_Table", "Unused"), level));
        EXPECT_TRUE(level.m_SceneTables.empty());
        EXPECT_EQ(level.m_PassCondition.type, 2);
    }
    {
        // A route point that is no table is skipped.
        GameLevel level(0);
        EXPECT_TRUE(load(replaced(scripts::kLevel, "{x = 40, y = 60}", "7"), level));
        // The route now holds the remaining point plus the wave's own position.
        EXPECT_EQ(level.m_RushTables.at(0)->m_Route.size(), 2u);
        EXPECT_EQ(logged("route point 2 is not a table"), 1);
    }
    {
        GameLevel level(0);
        level._chapter_name_var = "kept";
        EXPECT_FALSE(level.loadFromLuaEngine(engine(), 9, 9));  // no such file
        EXPECT_EQ(level._chapter_name_var, "kept");
    }
}

TEST_F(ScriptsTest, SharedValuesCannotMultiplyWhatIsRead)
{
    // Each script stays well inside its memory cap, but names one text or one table
    // 100,000 times: copied once per reference, that would be some 100 GB.
    struct Case {
        const char* file;
        std::string text;
        std::function<bool()> load;
    };
    LuaSysConfig config;
    GameLevel level(0);
    SkillAttribute skill(7);
    // Each record lives outside the lambdas so that its state after the refused load can be
    // checked below.
    const Case cases[] = {
        {"SysConfig.lua",
         replaced(scripts::kSysConfig, "Broadcast_Table = {\"hello\", 5, {}}",
                  "local line = string.rep('x', 2^20) Broadcast_Table = {}\n"
                  "for i = 1, 100000 do Broadcast_Table[i] = line end"),
         [&] { return engine()->loadSysConfigScriptFile("SysConfig.lua", &config); }},
        {"QUV_Level_1_1.lua",
         std::string(scripts::kLevel) + "local points = {} for i = 1, 100000 do points[i] = {x = 1, y = 2} end\n"
                                        "local wave = {route = points} Rush_Table = {}\n"
                                        "for i = 1, 100000 do Rush_Table[i] = wave end",
         [&] { return level.loadFromLuaEngine(engine(), 1, 1); }},
        {"skill.lua",
         "local text = string.rep('d', 2^20) Skill_Table = {}\n"
         "for i = 1, 100000 do Skill_Table[i] = {skill_des = text} end",
         [&] { return skill.loadFromLuaEngine(engine()); }},
    };
    for (const Case& c : cases) {
        write(c.file, c.text);
        m_Log.clear();
        // Every load must fail and log exactly one refusal line for its file; m_Log is cleared
        // before each.
        EXPECT_FALSE(c.load()) << c.file;
        EXPECT_EQ(logged(std::string(c.file) + ": refused: reading it back exceeds"), 1) << c.file;
    }
    // At most 64 broadcast rows may remain from the refused read.
    EXPECT_LE(config.Broadcast_Table.size(), 64u);
    EXPECT_TRUE(level.m_RushTables.empty());
    EXPECT_EQ(skill.skill_des, "");
}

TEST_F(ScriptsTest, SkillRowsAreScaledAndConverted)
{
    write("skill.lua", scripts::kSkill);
    setScales(3.0f, 2);  // k = 1.5
    SkillAttribute skill(7);
    ASSERT_TRUE(skill.loadFromLuaEngine(engine()));
    EXPECT_EQ(skill.m_Name, "Slash");
    EXPECT_EQ(skill.skill_des, "Cuts");
    EXPECT_EQ(skill.skill_coldtime, 5);
    EXPECT_EQ(skill.attack_range, 151u);  // 151.5 truncated
    EXPECT_EQ(skill.attack_direction, 90);
    EXPECT_EQ(skill.attack_type, 2);
    // 40 × 1.5 = 60. bullet_speed, bullet_clear and bomb_range below scale the same way, while
    // bomb_time and bomb_damage keep their script values.
    EXPECT_EQ(skill.damage_range, 60u);
    EXPECT_EQ(skill.damage_target, 1);
    EXPECT_EQ(skill.damage_others, 4);
    EXPECT_EQ(skill.effect_id1, 3);
    EXPECT_EQ(skill.sound_id1, 4);
    EXPECT_EQ(skill.add_attack, 10);
    EXPECT_EQ(skill.add_life, 20);
    EXPECT_EQ(skill.damage_times, 1);  // 0 becomes 1
    EXPECT_FLOAT_EQ(skill.damage_interval, 0.5f);
    EXPECT_EQ(skill.effect_id2, 6);
    EXPECT_EQ(skill.sound_id2, 8);
    EXPECT_FLOAT_EQ(skill.bullet_speed, 150.0f);
    EXPECT_FLOAT_EQ(skill.bullet_clear, 15.0f);
    EXPECT_FLOAT_EQ(skill.bomb_range, 30.0f);
    EXPECT_FLOAT_EQ(skill.bomb_time, 1.5f);
    EXPECT_FLOAT_EQ(skill.bomb_damage, 2.0f);
    EXPECT_EQ(skill.icon_pic, 33u);
    // Percent fields are divided by 100: 30 gives 0.3, and damage_burn, add_speed, fire_damage,
    // damage_tolife and reduce_defense work the same way.
    EXPECT_FLOAT_EQ(skill.reduce_speed, 0.3f);
    EXPECT_FLOAT_EQ(skill.damage_burn, 0.15f);
    EXPECT_FLOAT_EQ(skill.add_speed, 0.25f);
    EXPECT_FLOAT_EQ(skill.state_time, 3.0f);
    EXPECT_FLOAT_EQ(skill.fire_time, 4.0f);
    EXPECT_FLOAT_EQ(skill.fire_damage, 0.5f);
    EXPECT_EQ(skill.fire_range, -4);  // −4.5 truncated toward zero
    EXPECT_FLOAT_EQ(skill.damage_tolife, 0.1f);
    EXPECT_FLOAT_EQ(skill.reduce_defense, 0.2f);

    SkillAttribute sparse(1001);
    ASSERT_TRUE(sparse.loadFromLuaEngine(engine()));
    // Row 1001's numeric name reads as text, and its own damage_times of 3 is kept.
    EXPECT_EQ(sparse.m_Name, "5");
    EXPECT_EQ(sparse.damage_times, 3);
}

TEST_F(ScriptsTest, SkillWithoutARowIsRefusedAndUntouched)
{
    write("skill.lua", scripts::kSkill);
    // Id 8 has no row and row 1002 is a string; either way the load fails and the record's earlier
    // values stay.
    for (unsigned int id : {8u, 1002u}) {
        SkillAttribute skill(id);
        skill.m_Name = "kept";
        EXPECT_FALSE(skill.loadFromLuaEngine(engine())) << id;
        EXPECT_EQ(skill.m_Name, "kept");
        EXPECT_EQ(skill.damage_times, 0);
    }
    // A refused file is not run again until it changes (an old file: one written just now
    // is read again).
    testsupport::FilesCountAsOld old;
    m_Folders->writeResource("skill.lua", "Skill_Table = 5");
    SkillAttribute skill(7);
    EXPECT_FALSE(skill.loadFromLuaEngine(engine()));
    EXPECT_FALSE(skill.loadFromLuaEngine(engine()));
    // Both loads failed but the line appears once, so the second load did not run the file again.
    EXPECT_EQ(logged("Skill_Table is not a table"), 1);
    m_Folders->writeResource("skill.lua", "Skill_Table = ");  // another size
    EXPECT_FALSE(skill.loadFromLuaEngine(engine()));
    EXPECT_FALSE(skill.loadFromLuaEngine(engine()));
    // A syntax error logs a "failed" line, also only once for two loads.
    EXPECT_EQ(logged("skill.lua: failed"), 1);
}

TEST_F(ScriptsTest, SkillRowsFollowTheFileAndTheCurrentScale)
{
    write("skill.lua", scripts::kSkill);
    SkillAttribute first(7);
    ASSERT_TRUE(first.loadFromLuaEngine(engine()));
    // At the default scale k = 1 the range stays 101.
    EXPECT_EQ(first.attack_range, 101u);

    // Kept rows still take the scale factor of the moment.
    setScales(2.0f, 1);
    SkillAttribute scaled(7);
    ASSERT_TRUE(scaled.loadFromLuaEngine(engine()));
    // The kept row is rescaled: 101 × 2 = 202.
    EXPECT_EQ(scaled.attack_range, 202u);

    // A changed file is read again.
    write("skill.lua", replaced(scripts::kSkill, "attack_range = 101", "attack_range = 7"));
    SkillAttribute changed(7);
    ASSERT_TRUE(changed.loadFromLuaEngine(engine()));
    // 7 × 2 = 14, so the changed file was read.
    EXPECT_EQ(changed.attack_range, 14u);
    // Also when the new file has the same size and, written this soon, the same times.
    write("skill.lua", replaced(scripts::kSkill, "attack_range = 101", "attack_range = 9"));
    SkillAttribute sameSize(7);
    ASSERT_TRUE(sameSize.loadFromLuaEngine(engine()));
    // 9 × 2 = 18.
    EXPECT_EQ(sameSize.attack_range, 18u);

    // An empty file defines no Skill_Table, and the load fails instead of using the rows read
    // before.
    m_Folders->writeResource("skill.lua", "");
    SkillAttribute gone(7);
    EXPECT_FALSE(gone.loadFromLuaEngine(engine()));
}

TEST_F(ScriptsTest, ItemKindsAndDropLists)
{
    write("item.lua", scripts::kItem);
    setScales(2.0f, 1);
    ItemTable items;
    ASSERT_TRUE(items.loadFromLuaEngine(engine()));
    ASSERT_EQ(items.m_Items.size(), 2u);
    const ItemInfo& potion = items.m_Items[0];
    EXPECT_EQ(potion.id, 1);
    EXPECT_EQ(potion.item_name, "Potion");
    EXPECT_EQ(potion.pic_id, 1);
    EXPECT_EQ(potion.effect_id, 2);
    EXPECT_EQ(potion.add_money, 3);
    // With k = 2, add_life and the other add_ fields are divided by 100 (5 gives 0.05) and are not
    // scaled.
    EXPECT_FLOAT_EQ(potion.add_life, 0.05f);
    EXPECT_FLOAT_EQ(potion.add_attack, 0.1f);
    EXPECT_FLOAT_EQ(potion.add_defence, 0.15f);
    EXPECT_FLOAT_EQ(potion.add_speed, 0.2f);
    EXPECT_FLOAT_EQ(potion.last_time, 8.0f);
    // damage_range is scaled (100 × 2 = 200) while damage_percent 250 is divided by 100.
    EXPECT_FLOAT_EQ(potion.damage_range, 200.0f);
    EXPECT_FLOAT_EQ(potion.damage_percent, 2.5f);
    EXPECT_EQ(potion.gold_minnum, 1);
    EXPECT_EQ(potion.gold_maxnum, 2);
    EXPECT_EQ(potion.silver_minnum, 3);
    EXPECT_EQ(potion.silver_maxnum, 4);
    // Item ids are row positions, starting at 1.
    EXPECT_EQ(items.m_Items[1].id, 2);
    EXPECT_EQ(items.m_Items[1].item_name, "");  // a table reads as no text
    ASSERT_EQ(items.m_ItemDrops.size(), 2u);
    EXPECT_EQ(items.m_ItemDrops[0].id, 1);
    ASSERT_EQ(items.m_ItemDrops[0].drops.size(), 2u);
    EXPECT_EQ(items.m_ItemDrops[0].drops[0].id, 1);
    EXPECT_FLOAT_EQ(items.m_ItemDrops[0].drops[0].rate, 30.0f);  // not divided
    EXPECT_TRUE(items.m_ItemDrops[1].drops.empty());
}

// The item script read whole is kept: loaded again it adds the same kinds and drop lists
// after what the table holds, at the scale of the moment; a file changed since (to the same
// size, this soon) is read again, and a failed read keeps nothing.
TEST_F(ScriptsTest, ItemTableFollowsTheFileAndTheCurrentScale)
{
    write("item.lua", scripts::kItem);
    ItemTable first;
    ASSERT_TRUE(first.loadFromLuaEngine(engine()));
    ItemTable again;
    // One item is already present, so the load appends after it and gives three.
    again.m_Items.push_back(ItemInfo());
    ASSERT_TRUE(again.loadFromLuaEngine(engine()));
    ASSERT_EQ(again.m_Items.size(), 3u);
    EXPECT_EQ(again.m_Items[1].item_name, "Potion");
    EXPECT_EQ(again.m_Items[1].id, 1);
    // Back at k = 1 the range reads 100, because kept rows are scaled at each load.
    EXPECT_FLOAT_EQ(again.m_Items[1].damage_range, 100.0f);
    ASSERT_EQ(again.m_ItemDrops.size(), 2u);
    EXPECT_EQ(again.m_ItemDrops[0].drops.size(), 2u);

    setScales(2.0f, 1);
    ItemTable scaled;
    ASSERT_TRUE(scaled.loadFromLuaEngine(engine()));
    ASSERT_EQ(scaled.m_Items.size(), 2u);
    EXPECT_FLOAT_EQ(scaled.m_Items[0].damage_range, 200.0f);

    write("item.lua", replaced(scripts::kItem, "\"Potion\"", "\"Tonics\""));
    ItemTable changed;
    ASSERT_TRUE(changed.loadFromLuaEngine(engine()));
    // "Tonics" has the same length as "Potion", so only the changed contents show that the file
    // was read again.
    EXPECT_EQ(changed.m_Items[0].item_name, "Tonics");

    write("item.lua", replaced(scripts::kItem, "{item_name = {}}", "5"));
    ItemTable failed;
    EXPECT_FALSE(failed.loadFromLuaEngine(engine()));
    EXPECT_FALSE(failed.loadFromLuaEngine(engine()));
    // A failed read appends nothing, on the first load and on the repeat.
    EXPECT_TRUE(failed.m_Items.empty());
}

TEST_F(ScriptsTest, ItemFailuresResetTheKindsOnly)
{
    write("item.lua", replaced(scripts::kItem, "{item_name = {}}", "5"));
    ItemTable items;
    EXPECT_FALSE(items.loadFromLuaEngine(engine()));
    EXPECT_TRUE(items.m_Items.empty());

    // Here every item row is valid, but the second drop row is a number; the item rows are still
    // cleared.
    write("item.lua", replaced(scripts::kItem, "rate = 70}}, {}}", "rate = 70}}, 5}"));
    ItemTable second;
    EXPECT_FALSE(second.loadFromLuaEngine(engine()));
    EXPECT_TRUE(second.m_Items.empty());
    EXPECT_EQ(second.m_ItemDrops.size(), 1u);  // drop lists read before stay
}

// The skill rows and the item table stay kept while their file stays as it was: an old
// file is not opened again. Rewritten to the same size with its old times put back, it
// is read again.
TEST_F(ScriptsTest, KeptScriptsAreReadAgainOnlyOnceTheirFileChanged)
{
    struct Case {
        const char* file;
        std::string before, after;
        std::function<std::string()> load;  // what a load gives, or "failed"
        std::string loadedBefore, loadedAfter;
    };
    const Case cases[] = {
        {"skill.lua", scripts::kSkill, replaced(scripts::kSkill, "attack_range = 101", "attack_range = 707"),
         [] {
             SkillAttribute skill(7);
             // Returns the range as text so both cases compare strings.
             return skill.loadFromLuaEngine(engine()) ? std::to_string(skill.attack_range) : "failed";
         },
         "101", "707"},
        {"item.lua", scripts::kItem, replaced(scripts::kItem, "\"Potion\"", "\"Tonics\""),
         [] {
             ItemTable items;
             // Returns the first item's name, or "failed" when the load fails or gives no items.
             return items.loadFromLuaEngine(engine()) && !items.m_Items.empty() ? items.m_Items[0].item_name
                                                                                : "failed";
         },
         "Potion", "Tonics"},
    };
    // Files written just now would count as changed and be read again anyway; counting them as old
    // lets a kept read be told apart.
    testsupport::FilesCountAsOld old;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The size must match so that only the contents differ from what was kept.
        ASSERT_EQ(c.before.size(), c.after.size());
        const std::string path = m_Folders->writeResource(c.file, c.before);
        EXPECT_EQ(c.load(), c.loadedBefore);
        {
            // Watches opens of the file for this block only; the kept result must be served with
            // no open.
            testsupport::FileOpenWatch watch({path});
            ASSERT_TRUE(watch.watching());
            EXPECT_EQ(c.load(), c.loadedBefore);
            EXPECT_TRUE(watch.opened().empty()) << "the kept read";
        }
        // Rewrites the contents while restoring the old times, so only the contents reveal the
        // change.
        ASSERT_TRUE(testsupport::rewriteKeepingTimes(path, c.after));
        EXPECT_EQ(c.load(), c.loadedAfter);
    }
}

TEST_F(ScriptsTest, AIStepKindsAndEmptyLists)
{
    write("AIconfig.lua", scripts::kAI);
    AITable ai;
    ASSERT_TRUE(ai.loadFromLuaEngine(engine()));
    ASSERT_EQ(ai.m_AIInfos.size(), 4u);  // rows keep their positions, empty or not
    ASSERT_EQ(ai.m_AIInfos[0].size(), 3u);
    EXPECT_EQ(ai.m_AIInfos[0][0].kind, 2);  // speed 0, attack 20
    EXPECT_EQ(ai.m_AIInfos[0][1].kind, 1);  // speed 10 wins over attack 20
    // An empty step has kind 0; row 4's add_defense gives 3 and reduce_skillcd gives 4.
    EXPECT_EQ(ai.m_AIInfos[0][2].kind, 0);
    // life_percent 50 and add_attack 20 are divided by 100.
    EXPECT_FLOAT_EQ(ai.m_AIInfos[0][0].life_percent, 0.5f);
    EXPECT_FLOAT_EQ(ai.m_AIInfos[0][0].add_attack, 0.2f);
    EXPECT_FLOAT_EQ(ai.m_AIInfos[0][0].last_time, 3.0f);
    EXPECT_TRUE(ai.m_AIInfos[1].empty());  // step1 missing
    EXPECT_TRUE(ai.m_AIInfos[2].empty());  // the row is a number
    ASSERT_EQ(ai.m_AIInfos[3].size(), 2u);
    EXPECT_EQ(ai.m_AIInfos[3][0].kind, 3);
    EXPECT_EQ(ai.m_AIInfos[3][1].kind, 4);
}

TEST_F(ScriptsTest, ChallengeLadder)
{
    write("Ggzj.lua", scripts::kGgzj);
    GgzjMission ladder;
    ASSERT_TRUE(ladder.loadFromLuaEngine(engine()));
    EXPECT_EQ(ladder._buff_low_var, 1);
    EXPECT_EQ(ladder._buff_high_var, 3);
    EXPECT_EQ(ladder._time_limit_var, 90);
    EXPECT_EQ(ladder._award_copper_var, 8);
    EXPECT_EQ(ladder.m_MapId, 3);
    EXPECT_EQ(ladder.m_MaskId, 4);
    EXPECT_EQ(ladder._music_var, 12);
    ASSERT_EQ(ladder.Difficulty_Table.size(), 2u);
    EXPECT_EQ(ladder.Difficulty_Table[1].ratio, 150);
    // 20.7 is truncated to 20.
    EXPECT_EQ(ladder.Award_Rank_Table, (std::vector<int>{10, 20}));
    ASSERT_EQ(ladder.m_Groups.size(), 2u);
    EXPECT_EQ(ladder.m_Groups[0].npc_id, 9);
    ASSERT_EQ(ladder.m_Groups[0].teams.size(), 6u);  // a seventh team is not read
    const RushTable& team = *ladder.m_Groups[0].teams[5];
    EXPECT_EQ(team.m_Index, 6);
    // At default scales k = 1, so (10, 20) becomes (10, 100 − 20 = 80).
    EXPECT_TRUE(near(team.m_Position, 10, 80));
    ASSERT_EQ(team.m_Npcs.size(), 2u);
    EXPECT_EQ(team.m_Npcs[0].type, 1);  // 3 is no ladder kind
    EXPECT_EQ(team.m_Npcs[1].type, 2);
    EXPECT_EQ(team.m_Ai, 0);  // ladder teams have no AI row
    // Row {npc_id = 10} names no teams.
    EXPECT_TRUE(ladder.m_Groups[1].teams.empty());

    // Replacing the second group with a number fails the load and resets every field, including
    // the earlier scalars.
    write("Ggzj.lua", replaced(scripts::kGgzj, "{npc_id = 10}", "5"));
    GgzjMission broken;
    EXPECT_FALSE(broken.loadFromLuaEngine(engine()));
    EXPECT_TRUE(broken.m_Groups.empty());  // failed with reset
    EXPECT_EQ(broken._buff_low_var, 0);
    EXPECT_TRUE(broken.Difficulty_Table.empty());
}

TEST_F(ScriptsTest, Arena)
{
    write("Jwc.lua", scripts::kJwc);
    setScales(2.0f, 2);  // k = 1, but the arena speed takes the resolution scale
    Jwc arena;
    ASSERT_TRUE(arena.loadFromLuaEngine(engine()));
    EXPECT_EQ(arena._challenge_times_var, 5);
    EXPECT_EQ(arena._buy_money_var, 50);
    EXPECT_EQ(arena._buy_times_var, 2);
    EXPECT_EQ(arena._time_limit_var, 180);
    // 3 × resolution scale 2 = 6.
    EXPECT_EQ(arena.m_Speed, 6);
    EXPECT_EQ(arena._exp_var, 40);
    EXPECT_EQ(arena.m_MapId, 6);
    EXPECT_EQ(arena._music_var, 13);
    ASSERT_EQ(arena.Award_Rank_Table.size(), 1u);
    EXPECT_EQ(arena.Award_Rank_Table[0].npclevel, 20);
    EXPECT_EQ(arena.Award_Rank_Table[0].salary, 100);
    ASSERT_EQ(arena.Npc_Table.size(), 1u);
    // Npc_Table rows hold five slots; npc3 to npc5 are unset and read 0.
    EXPECT_EQ(std::vector<int>(arena.Npc_Table[0].npc, arena.Npc_Table[0].npc + 5),
              (std::vector<int>{11, 12, 0, 0, 0}));
    EXPECT_TRUE(near(arena.m_PlayerStart.birth_pos, 10, 80));
    EXPECT_EQ(arena.m_PlayerStart.move_type, 1);
    EXPECT_TRUE(near(arena.m_OpponentStart.birth_pos, 30, 60));  // the third row changes neither
    EXPECT_EQ(arena.m_OpponentStart.move_type, 2);

    // A third route row without birth_pos fails the load.
    write("Jwc.lua", replaced(scripts::kJwc, "{birth_pos = {x = 50, y = 60}, move_type = 3}", "{}"));
    Jwc broken;
    EXPECT_FALSE(broken.loadFromLuaEngine(engine()));
    EXPECT_EQ(broken._challenge_times_var, 0);  // failed with reset
    EXPECT_TRUE(broken.Npc_Table.empty());
}

TEST_F(ScriptsTest, InvasionDefence)
{
    write("Nmrq.lua", scripts::kNmrq);
    setScales(2.0f, 1);  // k = 2
    NmrqInfo invasion;
    ASSERT_TRUE(invasion.loadFromLuaEngine(engine()));
    EXPECT_EQ(invasion._music_var, 14);
    EXPECT_EQ(invasion.need_power, 5);
    EXPECT_EQ(invasion.daily_times, 3);
    EXPECT_FLOAT_EQ(invasion.home_life, 1000.0f);
    EXPECT_FLOAT_EQ(invasion.rush_interval, 12.5f);
    EXPECT_FLOAT_EQ(invasion.mine_price, 4.0f);
    ASSERT_EQ(invasion.m_NormalEnemies.size(), 1u);
    const NormalEnemy& wave = *invasion.m_NormalEnemies[0];
    ASSERT_EQ(wave.m_Npcs.size(), 9u);  // no upper bound
    EXPECT_EQ(wave.m_Npcs[8].id, 9u);
    EXPECT_EQ(wave.m_Npcs[8].level, 2u);
    EXPECT_EQ(wave.m_Npcs[8].slot, 0);
    // 3 × 2 = 6.
    EXPECT_EQ(wave.m_Speed, 6u);
    EXPECT_EQ(wave.mine_num, 2);
    EXPECT_FLOAT_EQ(wave.damage_home, 5.5f);
    ASSERT_EQ(invasion.m_SuperEnemies.size(), 1u);
    // max 3.9 truncates to 3, and the npc's script type 2 reads as 1.
    EXPECT_EQ(invasion.m_SuperEnemies[0]->max, 3);
    EXPECT_EQ(invasion.m_SuperEnemies[0]->m_Npcs.at(0).type, 1);
    EXPECT_EQ(invasion.m_MapId, 8);
    ASSERT_EQ(invasion.m_EnemyPositions.size(), 2u);
    // (30, 40) gives x = 60 and y = (100 − 40) × 2 = 120.
    EXPECT_TRUE(near(invasion.m_EnemyPositions[1], 60, 120));
    // (50, 50) gives (100, 100).
    EXPECT_TRUE(near(invasion.home_pos, 100, 100));

    // Removing _mapid_var fails without a reset: the normal enemies read before it stay, and the
    // positions after it are never read.
    write("Nmrq.lua", replaced(scripts::kNmrq, "_mapid_var", "unused"));
    NmrqInfo broken;
    EXPECT_FALSE(broken.loadFromLuaEngine(engine()));
    EXPECT_TRUE(broken.m_EnemyPositions.empty());
    EXPECT_EQ(broken.m_NormalEnemies.size(), 1u);
}

TEST_F(ScriptsTest, Hunt)
{
    write("Xtdw.lua", scripts::kXtdw);
    XtdwInfo hunt;
    ASSERT_TRUE(hunt.loadFromLuaEngine(engine()));
    EXPECT_EQ(hunt._music_var, 15);
    EXPECT_EQ(hunt.need_power, 4);
    EXPECT_FLOAT_EQ(hunt.time_limit, 60.5f);
    EXPECT_EQ(hunt.m_MaskId, 11);
    ASSERT_EQ(hunt.Beast_Table.size(), 1u);
    // 10.8 truncates to 10.
    EXPECT_EQ(hunt.Beast_Table[0].player_level, 10);
    ASSERT_EQ(hunt.Beast_Table[0].npcs.size(), 2u);
    const BeastEnemy::NPC& animal = hunt.Beast_Table[0].npcs[0];
    EXPECT_EQ(animal.id, 227u);
    EXPECT_EQ(animal.level, 3);
    EXPECT_EQ(animal.num, 4);
    EXPECT_FLOAT_EQ(animal.speed, 2.0f);
    EXPECT_FLOAT_EQ(animal.interval, 1.5f);
    // rate 250 is divided by 1000.
    EXPECT_FLOAT_EQ(animal.rate, 0.25f);
    ASSERT_EQ(hunt.Tree_Table.size(), 1u);
    EXPECT_EQ(hunt.Tree_Table[0].id, 300);
    EXPECT_EQ(hunt.Tree_Table[0].level_ratio, 2);
    EXPECT_FLOAT_EQ(hunt.Tree_Table[0].interval, 9.0f);
    ASSERT_EQ(hunt.Tree_Table[0].positions.size(), 2u);
    // At k = 1, (10, 20) becomes (10, 80); pos2 at (0, 0) is kept as well, giving two positions.
    EXPECT_TRUE(near(hunt.Tree_Table[0].positions[0], 10, 80));
}

TEST_F(ScriptsTest, HeroGroupsAndFeatureLevels)
{
    write("Wjzh.lua", scripts::kWjzh);
    GroupTable groups;
    ASSERT_TRUE(groups.loadFromLuaEngine(engine()));
    ASSERT_EQ(groups.m_Groups.size(), 2u);  // the number row is skipped
    EXPECT_EQ(groups.m_Groups[0].name, "Brothers");
    EXPECT_EQ(groups.m_Groups[0].npc, (std::vector<uint64_t>{7u, UINT64_MAX}));  // sign-extended
    // These bonuses are divided by 100.
    EXPECT_FLOAT_EQ(groups.m_Groups[0].defense, 0.1f);
    EXPECT_FLOAT_EQ(groups.m_Groups[0].life, 0.2f);
    EXPECT_FLOAT_EQ(groups.m_Groups[0].attack, 0.3f);
    // The third row's name is a table and reads as empty text.
    EXPECT_EQ(groups.m_Groups[1].name, "");

    write("open.lua", scripts::kOpen);
    OpenInfo open;
    ASSERT_TRUE(open.loadFromLuaEngine(engine()));
    // All four rows are kept in file order.
    ASSERT_EQ(open.m_Functions.size(), 4u);
    EXPECT_EQ(open.m_Functions[1].level, 20);
    EXPECT_EQ(open.m_Functions[1].functions, 3);
}

TEST_F(ScriptsTest, Chapters)
{
    write("Chapter.lua", scripts::kChapter);
    setScales(2.0f, 1);  // k = 2
    ChapterTable chapters;
    ASSERT_TRUE(chapters.loadFromLuaEngine(engine()));
    ASSERT_EQ(chapters.m_Chapters.size(), 3u);
    const ChapterStageInfo& first = chapters.m_Chapters[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, "Hills");
    EXPECT_TRUE(near(first.pos, 200, 100));  // scaled, not flipped
    EXPECT_EQ(first.pic, 1);
    EXPECT_EQ(first.num, 10);
    EXPECT_EQ(first.gold, 5u);
    // 1e10 is read whole, beyond the 32-bit range.
    EXPECT_EQ(first.copper, 10000000000u);
    EXPECT_EQ(first.info, "first");
    // The number 2 reads as the text "2".
    EXPECT_EQ(chapters.m_Chapters[1].name, "2");
    EXPECT_EQ(chapters.m_Chapters[1].gold, 0u);  // negative saturates at 0
    EXPECT_EQ(chapters.m_Chapters[1].info, "");

    // Replacing the third row with a number fails the load and leaves no chapters.
    write("Chapter.lua", replaced(scripts::kChapter, "{name = \"Plains\", pos = {x = 1, y = 1}, pic = 3, num = -2}", "5"));
    ChapterTable broken;
    EXPECT_FALSE(broken.loadFromLuaEngine(engine()));
    EXPECT_TRUE(broken.m_Chapters.empty());
}

TEST_F(ScriptsTest, HeroGrowth)
{
    write("Ability.lua", scripts::kAbility);
    HeroLevel growth;
    ASSERT_TRUE(growth.loadFromLuaEngine(engine()));
    EXPECT_EQ(growth._exp_white_var, 1);
    EXPECT_EQ(growth._exp_purple_var, 4);
    EXPECT_EQ(growth._fee_onecard_var, -1);
    // 15 is divided by 100, as are add_percent and sale_percent.
    EXPECT_FLOAT_EQ(growth._cardexp_percent_var, 0.15f);
    ASSERT_EQ(growth.Hero_Evolve_Table.size(), 3u);
    EXPECT_EQ(growth.Hero_Evolve_Table[1].star, 3);
    EXPECT_FLOAT_EQ(growth.Hero_Evolve_Table[1].add_percent, 0.3f);
    EXPECT_EQ(growth.Hero_Evolve_Table[1].jjd_num, 15);
    EXPECT_EQ(growth.Hero_Evolve_Table[1].card_num, 3);
    // Negative fees are kept as they are.
    EXPECT_EQ(growth.Hero_Evolve_Table[1].fee, -7);
    EXPECT_EQ(growth.basic_fee, 100);
    EXPECT_EQ(growth.ratio_weapon, 2);
    EXPECT_EQ(growth.ratio_armor, 3);
    EXPECT_EQ(growth.ratio_ornament, 4);
    EXPECT_FLOAT_EQ(growth.sale_percent, 0.6f);
}

TEST_F(ScriptsTest, TutorialTexts)
{
    write("guide.lua", scripts::kGuide);
    GuideInfo guide;
    ASSERT_TRUE(guide.loadFromLuaEngine(engine()));
    // m_Lists[0] holds Pass1_Before_Table and m_Lists[15] holds Xtdw_Guide_Table; the fourteen
    // lists between them stay empty.
    const std::vector<PassItem>& first = guide.m_Lists[0];
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].type, 2);  // 1 is a tip
    EXPECT_EQ(first[0].text, "tip");
    EXPECT_EQ(first[0].location, 3);
    EXPECT_EQ(first[1].type, 3);  // 2 is a spotlight
    EXPECT_EQ(first[1].text, "5");
    // Type 0 and the unknown type 5 both read as 1.
    EXPECT_EQ(first[2].type, 1);
    EXPECT_EQ(first[2].text, "");
    EXPECT_EQ(first[3].type, 1);
    EXPECT_EQ(first[3].text, "");  // a table reads as no text
    EXPECT_EQ(first[4].type, 1);   // a row that is a number keeps its place
    for (int list = 1; list < 15; ++list)
        EXPECT_TRUE(guide.m_Lists[list].empty()) << list;
    ASSERT_EQ(guide.m_Lists[15].size(), 1u);
    EXPECT_EQ(guide.m_Lists[15][0].text, "hunt");
    EXPECT_EQ(guide.m_Lists[15][0].location, 9);
}

// Without a list the loader needs, the load fails with a line naming it; without one
// it can do without, the load succeeds with no rows.
TEST_F(ScriptsTest, MissingListsFailOnlyWhereTheLoaderNeedsThem)
{
    using Load = std::function<bool(const char*)>;
    // Written by hand because this loader takes its record by pointer, which the reference
    // signature of loader does not accept.
    const Load sysConfig = [](const char* name) {
        LuaSysConfig config;
        return engine()->loadSysConfigScriptFile(name, &config);
    };
    const Load level = loader(&LuaEngine::loadLevelScriptFile);
    const Load ladder = loader(&LuaEngine::loadGgzjMissionScriptFile);
    const Load arena = loader(&LuaEngine::loadJwcScriptFile);
    const Load invasion = loader(&LuaEngine::loadNmrqScriptFile);
    const Load hunt = loader(&LuaEngine::loadXtdwScriptFile);
    const Load groups = loader(&LuaEngine::loadWjzhScriptFile);
    const Load open = loader(&LuaEngine::loadOpenScriptFile);
    const Load growth = loader(&LuaEngine::loadAbilityScriptFile);
    // Each case holds a reference to one of the Load objects above, which outlive the loop.
    const struct {
        const char* script;
        const char* list;
        const Load& load;
        bool loads;
    } cases[] = {
        {scripts::kSysConfig, "Power_Table", sysConfig, false},
        {scripts::kSysConfig, "Herosoul_Table", sysConfig, false},
        {scripts::kSysConfig, "Equippieces_Table", sysConfig, false},
        {scripts::kLevel, "Rush_Table", level, true},
        {scripts::kLevel, "Scene_Table", level, true},
        {scripts::kGgzj, "Difficulty_Table", ladder, false},
        {scripts::kGgzj, "Award_Rank_Table", ladder, false},
        {scripts::kGgzj, "Rush_Table", ladder, true},
        {scripts::kJwc, "Award_Rank_Table", arena, true},
        {scripts::kJwc, "Npc_Table", arena, true},
        {scripts::kNmrq, "NormalEnimy_Table", invasion, true},
        {scripts::kNmrq, "SuperEnimy_Table", invasion, true},
        {scripts::kNmrq, "Enimy_pos", invasion, false},
        {scripts::kXtdw, "Beast_Table", hunt, true},
        {scripts::kWjzh, "Group_Table", groups, true},
        {scripts::kOpen, "Function_Open_Table", open, true},
        {scripts::kAbility, "Hero_Evolve_Table", growth, false},
    };
    for (const auto& c : cases) {
        // Renames the list's assignment so the script no longer defines it; the trailing " ="
        // keeps longer names that start the same way from matching.
        const std::string script = replaced(c.script, std::string(c.list) + " =", "Unused =");
        // replaced returns the text unchanged when the list is absent, which would make the case
        // test nothing.
        ASSERT_NE(script, c.script) << c.list;
        write("missing.lua", script);
        const std::string line = std::string("missing.lua: ") + c.list + " is not a table";
        // m_Log is not cleared in this loop, so the line count is compared before and after the
        // load.
        const int before = logged(line);
        EXPECT_EQ(c.load("missing.lua"), c.loads) << c.list;
        EXPECT_EQ(logged(line) - before, c.loads ? 0 : 1) << c.list;
    }
}

} // namespace
