/*
 * Tests for the game data manager's rules: stage and chapter unlocking, counting passed stages
 * into chapter records, player-level gates on features, the ladder group kept in the user
 * defaults, the battle task text and several small queries and orders. The fixture builds a
 * three-chapter table and level scripts, and its helpers write challenge states straight into the
 * account, so each case sets records and then asks the manager. Every test reaches the shared
 * manager, account and config through the StateTest accessors. RecordingStateModel and the local
 * player, random source and counter stand in for collaborators and log what they receive.
 */
#include <deque>

#include "Data/EquipAttribute.h"
#include "Data/GameLevel.h"
#include "Data/Reward.h"
#include "Helper/QuvRandom.h"
#include "Network/LoginData.h"
#include "Player/IBackgroundMusicPlayer.h"
#include "Player/IGameStateModel.h"
#include "StateTest.h"
#include "support/CCNotificationCenter.h"

namespace {

// Chapters 1 to 3 of 3, 2 and 0 stages; level scripts of stages 1 and 2 of each.
class ManagerTest : public StateTest {
protected:
    void SetUp() override
    {
        // The base setup must run first so that config() and write() refer to a fresh state before
        // the table and files are added.
        StateTest::SetUp();
        for (int chapter = 1; chapter <= 3; ++chapter) {
            ChapterStageInfo info;
            info.id = chapter;
            // Stage counts by chapter: 1 gives 4 - 1 = 3, 2 gives 4 - 2 = 2, and 3 is forced to 0,
            // a chapter with no stages.
            info.num = chapter == 3 ? 0 : 4 - chapter;
            config().m_ChapterTable.m_Chapters.push_back(info);
            // Only stages 1 and 2 get a script, so stage 3 of chapter 1 exists in the table but
            // has no level file.
            for (int stage = 1; stage <= 2; ++stage)
                write("QUV_Level_" + std::to_string(chapter) + "_" + std::to_string(stage) + ".lua", "x = 1");
        }
    }

    static void setStage(int chapter, int stage, int difficulty, int state)
    {
        // Writes through the account's stage record directly, so no manager logic runs while the
        // test sets things up.
        account().getStageChallengeInfo(chapter, stage, difficulty).state = state;
    }
    static void setChapter(int chapter, int difficulty, int state)
    {
        account().getChapterChallengeInfo(chapter, difficulty).state = state;
    }
};

// A battle state that records what is asked of it.
class RecordingStateModel : public IGameStateModel {
public:
    explicit RecordingStateModel(std::vector<std::string>& calls) : m_Calls(calls) {}
    // Logging the destruction lets a test see when the owner deletes the model; the vector behind
    // m_Calls must still be alive then.
    ~RecordingStateModel() override { m_Calls.push_back("destroyed"); }
    void reset() override { m_Calls.push_back("reset"); }
    void updateState() override { m_Calls.push_back("updateState"); }
    int getGameMode() const override { return mode; }
    const GameLevel* getLevel() const override { return level; }

    int mode = 0;
    const GameLevel* level = nullptr;

private:
    // A reference, so the vector passed in must outlive the model.
    std::vector<std::string>& m_Calls;
};

TEST_F(ManagerTest, StageUnlockRules)
{
    // Chapter 1 has records at both difficulties; only the normal one counts as passed.
    setStage(1, 1, 0, StageChallengeInfo::kStatePassed);
    setStage(1, 1, 1, StageChallengeInfo::kStateSkipped);
    setStage(2, 1, 0, StageChallengeInfo::kStatePerfect);
    setStage(2, 2, 0, StageChallengeInfo::kStatePassed);
    struct Case {
        int chapter, stage, difficulty;
        bool playable;
    };
    const Case cases[] = {
        {1, 1, 0, true},   {1, 1, 1, true},   {9, 1, 0, true},  // stage 1 always, even without a script
        {1, 2, 0, true},                                         // previous stage passed
        {1, 2, 1, false},                                        // skipped is not passed
        {2, 2, 0, true},                                         // perfect counts
        {2, 3, 0, false},                                        // no level script for stage 3
        {3, 2, 0, false},                                        // previous stage has no record
    };
    // Each failure message names the case as chapter-stage/difficulty.
    for (const Case& c : cases)
        EXPECT_EQ(manager()->canPlayStage(c.chapter, c.stage, c.difficulty), c.playable)
            << c.chapter << "-" << c.stage << "/" << c.difficulty;
}

TEST_F(ManagerTest, ChapterUnlockRules)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int chapter, difficulty;
        bool playable;
    };
    const Case cases[] = {
        {"normal chapter 1", [] {}, 1, 0, true},
        {"normal chapter 2 before chapter 1", [] {}, 2, 0, false},
        {"normal chapter 2 after chapter 1", [] { setChapter(1, 0, 3); }, 2, 0, true},
        {"hard chapter 1 before normal chapter 1", [] {}, 1, 1, false},
        {"hard chapter 1 after normal chapter 1", [] { setChapter(1, 0, 4); }, 1, 1, true},
        {"hard chapter 2 needs hard 1 and normal 2", [] { setChapter(1, 1, 3); }, 2, 1, false},
        {"hard chapter 2 with hard 1 and normal 2", [] { setChapter(1, 1, 3); setChapter(2, 0, 3); }, 2, 1, true},
        {"hard chapter 2 with normal 2 only", [] { setChapter(2, 0, 3); }, 2, 1, false},
        {"an open record opens its chapter", [] { setChapter(2, 1, 1); }, 2, 1, true},
        {"a chapter the table lacks is never finished", [] { setChapter(4, 0, 3); }, 5, 0, false},
        {"a chapter of 0 stages is never finished", [] { setChapter(3, 0, 3); }, 4, 0, false},
    };
    for (const Case& c : cases) {
        // Records are cleared before every case so states set by one case cannot unlock chapters
        // in the next.
        account().m_ChallengeInfos.clear();
        c.setUp();
        EXPECT_EQ(manager()->canPlayChapter(c.chapter, c.difficulty), c.playable) << c.what;
    }
}

TEST_F(ManagerTest, ChapterRecordsCountPassedStages)
{
    setStage(1, 1, 0, StageChallengeInfo::kStatePassed);
    setStage(1, 2, 0, StageChallengeInfo::kStatePerfect);
    setStage(1, 3, 0, StageChallengeInfo::kStatePassed);
    setStage(2, 1, 0, StageChallengeInfo::kStatePassed);
    setStage(2, 2, 0, StageChallengeInfo::kStateOpen);
    setStage(1, 1, 1, StageChallengeInfo::kStateSkipped);
    // Rebuilds the chapter records from the stage records set above. Normal chapter 1 has three
    // stages, passed, perfect and passed, so its count is 3 and it reads as passed. Chapter 2 has
    // only stage 1 passed, so its count is 1 and it stays open.
    manager()->updateChapterChallengeData();
    const StageChallengeInfo& first = account().getChapterChallengeInfo(1, 0);
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.state, StageChallengeInfo::kStatePassed);
    EXPECT_TRUE(manager()->isChapterCompleteFinished(1, 0));
    EXPECT_EQ(account().getChapterChallengeInfo(2, 0).count, 1);
    EXPECT_EQ(account().getChapterChallengeInfo(2, 0).state, StageChallengeInfo::kStateOpen);
    // The only hard record in chapter 1 is skipped, which is not passed, so the hard chapter
    // record stays at none.
    EXPECT_EQ(account().getChapterChallengeInfo(1, 1).state, StageChallengeInfo::kStateNone);
    EXPECT_EQ(account().getChapterChallengeInfo(3, 0).state, StageChallengeInfo::kStatePassed);  // 0 stages
    EXPECT_FALSE(account().hasStageChallengeInfo(1, 2, 1));  // counting creates no records
}

TEST_F(ManagerTest, FeatureLevels)
{
    config().m_OpenInfo.m_Functions = {
        {10, kFeatureNMRQ}, {15, kFeatureXTDW}, {20, kFeatureGGZJ}, {4, kFeatureNMRQ}, {-1, kFeatureHeroXiejia}};
    EXPECT_EQ(manager()->getDailyTaskLevelLimit(), 10);
    // A feature with no row reports a limit of 0.
    EXPECT_EQ(manager()->getFeaturePlayerLevelLimit(kFeatureJWC), 0);
    account().m_PlayerLevel = 10;
    EXPECT_TRUE(manager()->canUseFeature(kFeatureNMRQ));
    EXPECT_FALSE(manager()->canUseFeature(kFeatureXTDW));
    EXPECT_TRUE(manager()->canUseFeature(kFeatureJWC));  // no row: always open
    EXPECT_FALSE(manager()->canUseFeature(kFeatureHeroXiejia));  // a negative limit never opens
    // Even the largest int player level does not open a feature whose limit is negative.
    account().m_PlayerLevel = 0x7fffffff;
    EXPECT_FALSE(manager()->canUseFeature(kFeatureHeroXiejia));
}

TEST_F(ManagerTest, LadderWaveGroupFromTheUserDefaults)
{
    cc::CCUserDefault* defaults = cc::CCUserDefault::sharedUserDefault();
    // With no groups configured there is no table to return.
    EXPECT_EQ(manager()->getGGZJRushTable(), nullptr);  // no groups
    config().m_GgzjMission.m_Groups.resize(5);
    for (int i = 0; i < 5; ++i)
        config().m_GgzjMission.m_Groups[i].npc_id = 10 + i;
    struct Case {
        int stored;
        int npc;
        int storedAfter;
    };
    // Stored index 3 picks npc 13 and stays. A negative index falls back to group 0 but is left as
    // it is. Index 7, and index 5 (equal to the group count), fall back to group 0 and are
    // rewritten to 0.
    for (const Case& c : {Case{3, 13, 3}, Case{-1, 10, -1}, Case{7, 10, 0}, Case{5, 10, 0}}) {
        defaults->setIntegerForKey("QUV_GGZJ_NPC_RUSH_INDEX", c.stored);
        EXPECT_EQ(manager()->getGGZJRushTable()->npc_id, c.npc) << c.stored;
        EXPECT_EQ(defaults->getIntegerForKey("QUV_GGZJ_NPC_RUSH_INDEX", 99), c.storedAfter) << c.stored;
    }
    manager()->setGGZJChallengeGroup(2);
    // Dropping the shared defaults forces a reload from the file, so the check shows that choosing
    // group 2 was saved.
    cc::CCUserDefault::purgeSharedUserDefault();  // flushed: read back from the file
    EXPECT_EQ(manager()->getGGZJRushTable()->npc_id, 12);
}

TEST_F(ManagerTest, TaskDescriptionByGameMode)
{
    std::vector<std::string> calls;
    auto* model = new RecordingStateModel(calls);
    // Without a battle state the text is empty rather than a failure.
    EXPECT_EQ(manager()->getCurrentTaskDescription(), "");  // no battle state yet
    manager()->setGameStateModel(model);
    GameLevel level(0);
    level.m_PassCondition.task_name = "Hold the ford";
    // In mode 1 the text shows stage + 1, so stage 4 gives 5.
    manager()->m_GGZJChallengeInfo->stage = 4;
    struct Case {
        int mode;
        const GameLevel* level;
        const char* text;
    };
    // Mode 0 takes the level's task name and is empty with no level; modes 1 to 4 give fixed
    // texts; mode 7 has none and gives the empty text.
    for (const Case& c : {Case{0, &level, "Hold the ford"}, Case{0, nullptr, ""}, Case{1, nullptr, "第5关"},
                          Case{2, nullptr, "校武场"}, Case{3, nullptr, "南蛮入侵"}, Case{4, nullptr, "许田打围"},
                          Case{7, nullptr, ""}}) {
        model->mode = c.mode;
        model->level = c.level;
        EXPECT_EQ(manager()->getCurrentTaskDescription(), c.text) << c.mode;
    }
    model->mode = 1;
    // Stage INT_MAX is shown as 2147483648, so the + 1 is done without int overflow.
    manager()->m_GGZJChallengeInfo->stage = 2147483647;
    EXPECT_EQ(manager()->getCurrentTaskDescription(), "第2147483648关");
    manager()->updateGameState();
    EXPECT_EQ(calls, std::vector<std::string>{"updateState"});
    // Purging the manager deletes the model, which shows that setGameStateModel hands ownership to
    // the manager.
    GameDataManager::purgeSharedManager();
    EXPECT_EQ(calls.back(), "destroyed");  // owned by the manager
}

TEST_F(ManagerTest, ResetGameStateEmptiesTheAccountAndKeepsTheRest)
{
    std::vector<std::string> calls;
    manager()->setGameStateModel(new RecordingStateModel(calls));
    manager()->addHero(1, 100, 1, 1, 0);
    manager()->m_GGZJChallengeInfo->tokens = 3;
    manager()->setResourceLoadingProgress(0.5f);
    manager()->setPlayerZhandouli(900);
    manager()->m_SystemBroadcast->lines = {"hello"};
    // A default stage record with 0 as the second argument is enough to create the order.
    manager()->createRecoverStageChallengeOrder(StageChallengeInfo(), 0);
    config().m_SysConfig.friend_num_limit = 30;

    // Account data and battle counters are cleared and the model is reset once. The broadcast
    // lines, the pending recover order and the config stay as they were.
    manager()->resetGameState();
    EXPECT_EQ(calls, std::vector<std::string>{"reset"});
    EXPECT_TRUE(account().m_Heroes.empty());
    EXPECT_EQ(manager()->m_GGZJChallengeInfo->tokens, 0);
    EXPECT_FLOAT_EQ(manager()->getResourceLoadingProgress(), 0.0f);
    EXPECT_EQ(manager()->getCurrentPlayerZhandouli(), 0u);
    EXPECT_EQ(manager()->m_SystemBroadcast->lines.size(), 1u);
    EXPECT_NE(manager()->m_RecoverStageChallengeOrder, nullptr);
    EXPECT_EQ(config().m_SysConfig.friend_num_limit, 30);
    // Setting null deletes the current model, whose destructor writes into `calls`; left for
    // teardown, it would write into a vector that no longer exists.
    manager()->setGameStateModel(nullptr);  // before `calls` goes
}

TEST_F(ManagerTest, MusicSwitchPlaysTheLastMusicAndPersists)
{
    struct Player : IBackgroundMusicPlayer {
        void playBackgroundMusic(int id, bool loop) override { calls.push_back("play " + std::to_string(id) + (loop ? " loop" : "")); }
        void stopBackgroundMusic() override { calls.push_back("stop"); }
        std::vector<std::string> calls;
    } player;
    manager()->setBackgroundMusicPlayer(&player);
    // The music ID is still unset here, so enabling calls the player for nothing.
    manager()->setBackgroundMusicEnable(true);  // no music started yet: nothing to play
    manager()->m_GameConfig->m_SystemConfig.m_BackgroundMusicID = 10;
    // Turning off sends one stop; turning on again plays ID 10 on loop. Switching sound effects
    // makes no player call.
    manager()->setBackgroundMusicEnable(false);
    manager()->setBackgroundMusicEnable(true);
    manager()->setGameSoundEffectEnable(false);
    EXPECT_EQ(player.calls, (std::vector<std::string>{"stop", "play 10 loop"}));
    // The player is a local object, so the manager must drop it before the test returns.
    manager()->setBackgroundMusicPlayer(nullptr);

    // Reloading from the file shows that both switches were saved by the setters themselves.
    cc::CCUserDefault::purgeSharedUserDefault();
    SystemConfig stored;
    stored.restore();
    EXPECT_TRUE(stored.m_BackgroundMusicEnable);
    EXPECT_FALSE(stored.m_GameSoundEffectEnable);
}

TEST_F(ManagerTest, SmallQueriesAndOrders)
{
    // Broadcast lines by random(); none gives the empty text.
    EXPECT_EQ(manager()->getRandomBroadcast(), "");
    struct Random : QuvRandom::Source {
        int rand() override { return 0; }
        long random() override { return 7; }
        void srand(unsigned int) override {}
    } random;
    QuvRandom::setSource(&random);
    manager()->m_SystemBroadcast->lines = {"a", "b", "c"};
    EXPECT_EQ(manager()->getRandomBroadcast(), "b");
    // Null puts the default source back for later tests.
    QuvRandom::setSource(nullptr);

    // Stamina against a cost widened to 64 bits.
    account().m_PowerValue = 6;
    EXPECT_TRUE(manager()->isPowerEnough(6));
    EXPECT_FALSE(manager()->isPowerEnough(7));
    // A negative cost is refused even though stamina is positive.
    EXPECT_FALSE(manager()->isPowerEnough(-1));

    // One pending recover order at a time.
    StageChallengeInfo stage;
    stage.chapter = 2;
    manager()->createRecoverStageChallengeOrder(stage, 0);
    stage.chapter = 3;
    // A second order replaces the pending one, as the chapter of 3 shows.
    manager()->createRecoverStageChallengeOrder(stage, 5);
    ASSERT_NE(manager()->m_RecoverStageChallengeOrder, nullptr);
    EXPECT_EQ(manager()->m_RecoverStageChallengeOrder->stageInfo.chapter, 3);
    manager()->cancelRecoverStageChallengeOrder();
    EXPECT_EQ(manager()->m_RecoverStageChallengeOrder, nullptr);

    // The login identity is cached with no nickname, at once.
    manager()->cacheLoginData({QUV_PLATFORM_GAMECENTER, "G:1234"});
    LoginData stored;
    stored.readCache();
    EXPECT_EQ(stored.getPlatform(), QUV_PLATFORM_GAMECENTER);
    EXPECT_EQ(stored.getUid(), "G:1234");
    EXPECT_EQ(stored.getNickname(), "");

    // The chapter-complete reward slot.
    EXPECT_FALSE(manager()->hasChapterCompleteReward());
    // Assigned straight into the manager's slot to test the query without running a reward flow.
    manager()->m_ChapterCompleteReward = new ChapterCompleteReward();
    EXPECT_TRUE(manager()->hasChapterCompleteReward());
    manager()->clearChapterCompleteReward();
    EXPECT_EQ(manager()->getChapterCompleteReward(), nullptr);

    // Upgrade material: level 1, no star, not fighting, not the hero itself.
    CharacterAttribute* hero = manager()->addHero(1, 100, 1, 1, 0);
    CharacterAttribute* material = manager()->addHero(2, 200, 1, 1, 0);
    // Hero 3 differs from the material only in the third argument and is left out; hero 4 is left
    // out because it is in the fight team.
    manager()->addHero(3, 200, 2, 1, 0);
    CharacterAttribute* fighting = manager()->addHero(4, 300, 1, 1, 0);
    manager()->appendHeroToFightTeam(fighting);
    std::vector<CharacterAttribute*> heroes;
    manager()->getHeroesForUpgrade(hero, heroes);
    EXPECT_EQ(heroes, std::vector<CharacterAttribute*>{material});

    // The progress notification.
    struct Counter : cc::CCObject {
        void count(cc::CCObject*) { ++posts; }
        int posts = 0;
    } counter;
    cc::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &counter, callfuncO_selector(Counter::count), "quvevent_game_resource_loading_progress", nullptr);
    // Each progress update posts the loading notification once, and the stored value follows it.
    manager()->setResourceLoadingProgress(0.25f);
    EXPECT_EQ(counter.posts, 1);
    EXPECT_FLOAT_EQ(manager()->getResourceLoadingProgress(), 0.25f);
    // The counter is a local object, so it must be removed before it goes out of scope.
    cc::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(&counter);
}

TEST_F(ManagerTest, ReplacingAFightHeroMovesItsEquipmentToAnUnequippedNewcomer)
{
    CharacterAttribute* old = manager()->addHero(1, 100, 1, 1, 0);
    CharacterAttribute* newcomer = manager()->addHero(2, 200, 1, 1, 0);
    CharacterAttribute* equipped = manager()->addHero(3, 300, 1, 1, 0);
    EquipAttribute* sword = manager()->addEquip(21, 501, 1);
    EquipAttribute* ring = manager()->addEquip(22, 503, 1);
    EquipAttribute* axe = manager()->addEquip(23, 504, 1);
    old->m_EquipSlot.addEquip(sword);
    old->m_EquipSlot.addEquip(ring);
    equipped->m_EquipSlot.addEquip(axe);
    manager()->appendHeroToFightTeam(old);
    KindLog log;
    account().addObserver(&log);

    // Equipment moves only to a newcomer that wears nothing; `equipped` wears the axe, so only the
    // fight order changes.
    manager()->replaceFightHero(old, equipped);  // wears something already: nothing moves
    EXPECT_EQ(sword->m_Wearer, old);
    EXPECT_EQ(account().m_HeroFightOrder, std::vector<CharacterAttribute*>{equipped});
    // `newcomer` wears nothing, so the axe moves from `equipped` to it and the fighting flags
    // swap.
    manager()->replaceFightHero(equipped, newcomer);
    EXPECT_EQ(axe->m_Wearer, newcomer);
    EXPECT_TRUE(newcomer->isFighting());
    EXPECT_FALSE(equipped->isFighting());
    // The fight order stays unchanged, yet sword and ring still move to `equipped`, which lost the
    // axe in the last call.
    manager()->replaceFightHero(old, equipped);  // old is not in the team: still told
    EXPECT_EQ(account().m_HeroFightOrder, std::vector<CharacterAttribute*>{newcomer});
    EXPECT_EQ(sword->m_Wearer, equipped);  // equipped wore nothing any more
    EXPECT_EQ(ring->m_Wearer, equipped);
    // Each of the three calls tells the observer once, with the same kind, whether or not anything
    // moved.
    EXPECT_EQ(log.kinds, (std::vector<int>{8, 8, 8}));
    account().removeObserver(&log);

    // Deleting heroes takes their equipment off first; the items stay owned.
    manager()->deleteHeroes({3, 99});
    EXPECT_EQ(account().getHero(3), nullptr);
    EXPECT_EQ(sword->m_Wearer, nullptr);
    EXPECT_EQ(account().getEquip(21), sword);
}

} // namespace
