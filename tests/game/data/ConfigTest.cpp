#include <cstdio>

#include "GameDataTest.h"
#include "ScriptFixtures.h"

namespace {

class ConfigTest : public DataTest {
protected:
    // The full set of start-up scripts, and level files for stages 1 to 7 of chapter 1.
    void writeStartUpScripts()
    {
        write("SysConfig.lua", scripts::kSysConfig);
        write("Ability.lua", scripts::kAbility);
        write("Chapter.lua", scripts::kChapter);
        write("Ggzj.lua", scripts::kGgzj);
        write("Jwc.lua", scripts::kJwc);
        write("Nmrq.lua", scripts::kNmrq);
        write("Xtdw.lua", scripts::kXtdw);
        write("Wjzh.lua", scripts::kWjzh);
        write("AIconfig.lua", scripts::kAI);
        write("open.lua", scripts::kOpen);
        for (int stage = 1; stage <= 7; ++stage)
            write("QUV_Level_1_" + std::to_string(stage) + ".lua", scripts::kLevel);
    }
};

TEST_F(ConfigTest, StartUpLoadsEveryScriptAndBuildsTheLookups)
{
    writeStartUpScripts();
    QuvUtils::m_ResolutionScale = 2.0f;
    ScriptConfig& c = config();
    c.loadConfig();

    EXPECT_EQ(c.m_SysConfig.friend_num_limit, 30);
    // Later scripts divide by SysConfig's scale: k = 2 / 2.
    EXPECT_FLOAT_EQ(c.m_ChapterTable.m_Chapters.at(0).pos.x, 100.0f);
    EXPECT_EQ(c.m_GgzjMission.m_Groups.size(), 2u);
    EXPECT_EQ(c.m_Jwc.m_Speed, 6);
    EXPECT_EQ(c.m_NmrqInfo.m_EnemyPositions.size(), 2u);
    EXPECT_EQ(c.m_XtdwInfo.Tree_Table.size(), 1u);
    EXPECT_EQ(c.m_AITable.m_AIInfos.size(), 4u);

    // Souls and pieces by quality: a later row of the same colour wins; absent is 0.
    EXPECT_EQ(c.getZhaomuNumForNPCQuality(1), 20);
    EXPECT_EQ(c.getZhaomuNumForNPCQuality(2), 30);
    EXPECT_EQ(c.getZhaomuNumForNPCQuality(9), 0);
    EXPECT_EQ(c.getHechengNumForEquipQuality(3), 7);
    EXPECT_EQ(c.getHechengNumForEquipQuality(1), 0);
    // Stars: a later row of the same star wins; no row is 0.
    EXPECT_FLOAT_EQ(c.getHeroAbailityAddPercent(1), 0.12f);
    EXPECT_FLOAT_EQ(c.getHeroAbailityAddPercent(3), 0.3f);
    EXPECT_FLOAT_EQ(c.getHeroAbailityAddPercent(2), 0.0f);
    EXPECT_EQ(c.m_MaxEvolveStar, 3);
    // Groups by member.
    ASSERT_EQ(c.m_HeroGroups[7].size(), 1u);
    EXPECT_EQ(c.m_HeroGroups[7][0]->name, "Brothers");
    EXPECT_EQ(c.m_HeroGroups[8].size(), 1u);
    EXPECT_EQ(c.m_HeroGroups.count(9), 0u);
    // Feature levels: the first row of a feature counts; a feature without a row is 0.
    EXPECT_EQ(c.getFeaturePlayerLevelLimit(kFeatureNMRQ), 10);
    EXPECT_EQ(c.getFeaturePlayerLevelLimit(kFeatureXTDW), 15);
    EXPECT_EQ(c.getFeaturePlayerLevelLimit(kFeatureJWC), 0);
    // Chapters by id.
    ASSERT_NE(c.getChapterStageInfo(2), nullptr);
    EXPECT_EQ(c.getChapterStageInfo(2)->id, 2);
    EXPECT_EQ(c.getChapterStageInfo(4), nullptr);
}

TEST_F(ConfigTest, StageProbeCutsChaptersToTheirLevelFiles)
{
    writeStartUpScripts();
    config().loadConfig();
    const std::vector<ChapterStageInfo>& chapters = config().m_ChapterTable.m_Chapters;
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].num, 7);   // 10 declared, files for 1 to 7
    EXPECT_EQ(chapters[1].num, 0);   // 0 declared: nothing probed
    EXPECT_EQ(chapters[2].num, 0);   // a negative count ends at 0
    EXPECT_EQ(logged("Chapter 1-8 not exist!"), 1);
    EXPECT_EQ(logged("not exist!"), 1);
}

TEST_F(ConfigTest, MissingScriptsLeaveDefaultsAndTheSequenceGoesOn)
{
    write("open.lua", scripts::kOpen);
    config().loadConfig();
    EXPECT_EQ(config().m_SysConfig.resolution_scale_var, 1);
    EXPECT_TRUE(config().m_ChapterTable.m_Chapters.empty());
    EXPECT_EQ(config().getFeaturePlayerLevelLimit(kFeatureNMRQ), 10);
}

TEST_F(ConfigTest, TutorialTextsAreReadOnceOnFirstUse)
{
    write("guide.lua", scripts::kGuide);
    ScriptConfig& c = config();
    EXPECT_EQ(c.m_GuideInfo, nullptr);
    GuideInfo* guide = c.getGuideConfig();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->m_Lists[0].size(), 5u);
    std::remove((m_Folders->resources() + "guide.lua").c_str());
    EXPECT_EQ(c.getGuideConfig(), guide);  // not read again
    EXPECT_EQ(guide->m_Lists[0].size(), 5u);
}

TEST_F(ConfigTest, SoundSettingsPersistInUserDefaults)
{
    SystemConfig settings;
    settings.restore();
    EXPECT_EQ(settings.m_BackgroundMusicVolume, 0);
    EXPECT_EQ(settings.m_GameSoundEffectVolume, 0);
    EXPECT_TRUE(settings.m_BackgroundMusicEnable);
    EXPECT_TRUE(settings.m_GameSoundEffectEnable);

    GameConfig* game = GameDataManager::sharedManager()->m_GameConfig;
    game->m_SystemConfig.m_BackgroundMusicVolume = 70;
    game->m_SystemConfig.m_GameSoundEffectVolume = 30;
    game->m_SystemConfig.m_BackgroundMusicEnable = false;
    game->m_SystemConfig.m_BackgroundMusicID = 12;  // never stored
    game->store();
    cc::CCUserDefault::purgeSharedUserDefault();  // read back from the flushed file

    SystemConfig restored;
    restored.restore();
    EXPECT_EQ(restored.m_BackgroundMusicVolume, 70);
    EXPECT_EQ(restored.m_GameSoundEffectVolume, 30);
    EXPECT_FALSE(restored.m_BackgroundMusicEnable);
    EXPECT_TRUE(restored.m_GameSoundEffectEnable);
    EXPECT_EQ(restored.m_BackgroundMusicID, 0);
}

} // namespace
