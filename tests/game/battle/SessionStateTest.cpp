/*
 * Checks the battle-state model and its scene info: how `updateState` decides that a battle is
 * completed and passed in each game mode, what the display texts read, and how a pending award is
 * kept. The fixture builds a field and caches both shared objects. Each case sets the mode, the
 * player's line, the elapsed time and the counters, then calls `updateState` and reads the flags.
 * The home's life and the battle info's loot list are checked as well.
 */
#include <gtest/gtest.h>

#include "Battle/BattleInfo.h"
#include "Battle/Home.h"
#include "Battle/NanmanNpcsInfo.h"
#include "BattleTest.h"
#include "Data/GgzjMission.h"
#include "Data/JWCPlayer.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "host/Clock.h"
#include "host/UserDefaults.h"

using namespace cc;
using namespace battletest;

namespace {

// `model` and `info` point at shared singletons, so state written by one case stays unless the
// case resets it.
class SessionStateTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        makeField();
        model = GameStateModel::sharedModel();
        info = model->getSceneInfo();
    }

    // The player's line: alive with a hero, or dead with only a summoned soldier.
    void playerTeam(bool alive)
    {
        Team* team = makePlayerTeam(0, CCPoint(100, 100));
        team->addCharacter(makeUnit(kPlain, alive ? CharacterAttribute::kCharacterHero
                                                  : CharacterAttribute::kCharacterSoldier),
                           parentNode(), CCPoint(100, 100));
    }

    GameStateModel* model = nullptr;
    GameSceneInfo* info = nullptr;
};

// The model is the game data manager's battle state, tested and reset through it.
TEST_F(SessionStateTest, IsTheGameDataManagersBattleState)
{
    // The manager's member and the model's own accessor must give the same object, or resetting
    // through the manager would miss it.
    EXPECT_EQ(GameDataManager::sharedManager()->m_GameStateModel, model);
    EXPECT_EQ(GameStateModel::sharedModel(), model);
    model->setGameMode(kGameModeHunt);
    info->m_TimeLimit = 5;
    info->m_ElapsedTime = 5;
    // In the hunt, an elapsed time equal to the limit, 5 s of 5 s, already completes the battle.
    GameDataManager::sharedManager()->updateGameState();
    EXPECT_TRUE(model->isLevelCompleted());
    GameDataManager::sharedManager()->resetGameState();
    EXPECT_FALSE(model->isLevelCompleted());
    EXPECT_FLOAT_EQ(info->m_TimeLimit, 0);
    EXPECT_EQ(model->getGameMode(), kGameModeHunt);  // the mode stays for the flow to set
}

// A campaign stage: the dead test first, then the time limit, then the pass condition
// of the level's pass type.
TEST_F(SessionStateTest, CampaignIsWonByItsPassConditionWithinTheTime)
{
    struct Case {
        const char* name;
        bool alive;
        float elapsed;
        int counter1, counter2, passType;
        bool completed, passed;
        int remaining;
    };
    // The time limit is 60 and the pass count is 5. The remaining time is the limit minus the
    // elapsed time with the fraction dropped: 60 - 10.5 = 49.5 gives 49. A dead line loses even
    // with the kills reached, and 60 s elapsed loses with them reached. Pass type 0 counts
    // `m_Counter1` and type 1 counts `m_Counter2`; type 2 completes on neither.
    const Case cases[] = {
        {"running", true, 10, 4, 0, 0, false, false, 50},
        {"kills reached", true, 10.5f, 5, 0, 0, true, true, 49},
        {"dead in the frame the kills are reached", false, 10, 5, 0, 0, true, false, 50},
        {"out of time", true, 60, 5, 0, 0, true, false, 0},
        {"second counter", true, 10, 0, 5, 1, true, true, 50},
        {"second counter not reached", true, 10, 5, 4, 1, false, false, 50},
        {"other pass type runs on", true, 10, 99, 99, 2, false, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset model so an earlier case's completed flag cannot carry
        // over.
        model->reset();
        model->setGameMode(kGameModeCampaign);
        GameLevel* level = new GameLevel(3);
        level->_time_limit_var = 60;
        level->m_PassCondition.type = c.passType;
        level->m_PassCondition.num = 5;
        model->replaceLevelData(level);
        playerTeam(c.alive);
        info->m_ElapsedTime = c.elapsed;
        info->m_Counter1 = c.counter1;
        info->m_Counter2 = c.counter2;
        model->updateState();
        EXPECT_EQ(model->isLevelCompleted(), c.completed);
        EXPECT_EQ(model->isLevelPassed(), c.passed);
        EXPECT_EQ(model->m_RemainingTime, c.remaining);
        // Exactly one team is expected after each case's `playerTeam` call.
        EXPECT_EQ(model->m_TeamCount, 1u);
    }
}

// Ladder and arena: killing every unit within the mode's time wins; dying or running out
// of time loses.
TEST_F(SessionStateTest, LadderAndArenaAreWonByKillingEveryUnitInTime)
{
    ScriptConfig& script = config();
    script.m_GgzjMission._time_limit_var = 120;
    script.m_Jwc._time_limit_var = 90;
    // The manual clock's value divided by one million, 1'700'000'000, becomes the ladder mission
    // ID, which is also stored as text in user defaults.
    host::ManualClock clock(1'700'000'000'000'000);

    MissionRushTable group;
    // Waves of 5, 5 and 4 units give the ladder a kill target of 14.
    for (int units : {5, 5, 4}) {
        RushTable* wave = new RushTable();
        wave->m_Npcs.resize(size_t(units));
        group.teams.push_back(CCRefPtr<RushTable>::adopt(wave));
    }
    model->createGGZJ(group);
    EXPECT_EQ(model->m_LadderKillTarget, 14);
    EXPECT_EQ(model->m_LadderMissionID, 1'700'000'000u);
    const host::PlistValue* stored = host::UserDefaults::standard().object(GameStateModel::kLastLadderMissionKey);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text, "1700000000");

    // Three rival heroes give the arena a kill target of 3.
    JWCPlayer rival;
    for (int i = 0; i < 3; ++i)
        rival.m_Heroes.push_back(new CharacterAttribute(CharacterAttribute::kCharacterEnemy, kPlain, 1));
    model->updateJWCTarget(rival);
    EXPECT_EQ(model->m_ArenaKillTarget, 3);

    struct Case {
        GameMode mode;
        bool alive;
        float elapsed;
        int kills;
        bool completed, passed;
    };
    // The ladder's limit is 120 and the arena's is 90. At 100 s with 13 of 14 kills the battle
    // runs on, and with 14 it wins. Reaching the limit loses even with every kill, and a dead line
    // loses at any time.
    const Case cases[] = {
        {kGameModeLadder, true, 100, 13, false, false}, {kGameModeLadder, true, 100, 14, true, true},
        {kGameModeLadder, true, 120, 14, true, false},  {kGameModeLadder, false, 10, 14, true, false},
        {kGameModeArena, true, 89, 3, true, true},      {kGameModeArena, true, 90, 3, true, false},
        {kGameModeArena, true, 89, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.elapsed << " with " << c.kills);
        // Only the two flags are cleared here instead of calling `reset()`, leaving the kill
        // targets and the ladder mission set above in place.
        model->m_Completed = model->m_Passed = false;
        model->setGameMode(c.mode);
        playerTeam(c.alive);
        info->m_ElapsedTime = c.elapsed;
        info->m_Counter1 = c.kills;
        model->updateState();
        EXPECT_EQ(model->isLevelCompleted(), c.completed);
        EXPECT_EQ(model->isLevelPassed(), c.passed);
    }
}

// The invasion ends when the home falls and the hunt exactly at its time; neither test
// marks the battle passed.
TEST_F(SessionStateTest, InvasionAndHuntEndWithoutPassing)
{
    model->setGameMode(kGameModeInvasion);
    // A home with 0.5 health has not fallen, so only the later health of 0 completes the invasion.
    info->m_HomeHealth = 0.5f;
    model->updateState();
    EXPECT_FALSE(model->isLevelCompleted());
    info->m_HomeHealth = 0;
    model->updateState();
    EXPECT_TRUE(model->isLevelCompleted());
    EXPECT_FALSE(model->isLevelPassed());

    model->reset();
    model->setGameMode(kGameModeHunt);
    info->m_TimeLimit = 90;
    // 89.99 s is still below the limit of 90, while exactly 90 ends the hunt.
    info->m_ElapsedTime = 89.99f;
    model->updateState();
    EXPECT_FALSE(model->isLevelCompleted());
    info->m_ElapsedTime = 90;
    model->updateState();
    EXPECT_TRUE(model->isLevelCompleted());
    EXPECT_FALSE(model->isLevelPassed());

    Home* home = Home::create(100);
    root->addChild(home);
    home->initMainSprite("QUV_UI_Health.png");
    // The second call leaves the sprite from the first, which is why the texture rect still
    // matches the first image.
    home->initMainSprite("QUV_UI_HealthBackground.png");  // once only
    EXPECT_FLOAT_EQ(home->getMainSprite()->getTextureRect().origin.x, 40);
    home->handleCollision(30);
    EXPECT_FLOAT_EQ(home->getLife(), 70);
    // A hit of 200 against 70 life stops the life at 0, and the limit stays 100.
    home->handleCollision(200);
    EXPECT_FLOAT_EQ(home->getLife(), 0);
    EXPECT_FLOAT_EQ(home->getLifeLimit(), 100);
    step();
    EXPECT_TRUE(home->getHitSprite()->isVisible());
}

// Times read minutes:seconds. For example, 60 - 50 gives "00:10" and 100 - 25 = 75 s gives
// "01:15". An overrun shows negative seconds, "00:-5". A remaining 0.1 s rounds up to "00:01",
// while 125.7 s elapsed drops its fraction to "02:05". Progress shows counter1/target1 for pass
// type 0 and counter2/target2 for type 1, and is empty for type 3. Kills needed is target1 minus
// counter1: 5 - 7 = -2.
TEST_F(SessionStateTest, DescribesTheProgressForTheDisplay)
{
    struct Case {
        int passType;
        float limit, elapsed;
        int counter1, counter2, target1, target2;
        GameSceneInfoType type;
        const char* text;
    };
    const Case cases[] = {
        {0, 60, 50, 0, 0, 0, 0, kGameSceneInfoRemainingTime, "00:10"},
        {0, 100, 25, 0, 0, 0, 0, kGameSceneInfoRemainingTime, "01:15"},
        {0, 60, 65, 0, 0, 0, 0, kGameSceneInfoRemainingTime, "00:-5"},
        {0, 60, 59.9f, 0, 0, 0, 0, kGameSceneInfoRemainingTime, "00:01"},
        {0, 0, 125.7f, 0, 0, 0, 0, kGameSceneInfoElapsedTime, "02:05"},
        {0, 0, 0, 3, 1, 5, 7, kGameSceneInfoProgress, "3/5"},
        {1, 0, 0, 3, 1, 5, 7, kGameSceneInfoProgress, "1/7"},
        {3, 0, 0, 3, 1, 5, 7, kGameSceneInfoProgress, ""},
        {0, 0, 0, 7, 0, 5, 0, kGameSceneInfoKillsNeeded, "-2"},
    };
    for (const Case& c : cases) {
        info->reset();
        // The 0 in the fourth place is passed the same in every case, so only the limit, the two
        // targets and the pass type vary.
        info->updatePassConditionInfo(c.limit, c.target1, c.target2, 0, c.passType);
        info->m_ElapsedTime = c.elapsed;
        info->m_Counter1 = c.counter1;
        info->m_Counter2 = c.counter2;
        EXPECT_EQ(info->getDescriptionForInfo(c.type), c.text);
    }
}

// The award waits in the model until it is applied to the account or dropped.
TEST_F(SessionStateTest, KeepsThePendingAward)
{
    // A null reward creates no award.
    model->addReward(nullptr);
    EXPECT_EQ(model->getBattleAward(), nullptr);
    NPCReward* hero = new NPCReward();
    hero->m_ModelID = kPlain;
    hero->m_UID = 77;
    model->addReward(hero);
    model->setJiesuan(new JiesuanModel());
    // Setting a second `JiesuanModel` still leaves the award holding the one hero reward added
    // before.
    model->setJiesuan(new JiesuanModel());
    ASSERT_NE(model->getBattleAward(), nullptr);
    EXPECT_EQ(model->getBattleAward()->m_Rewards.size(), 1u);
    // Applying the award puts the reward's hero, UID 77, into the account's achievements.
    model->applyCurrentBattleAward();
    EXPECT_NE(GameDataManager::sharedManager()->m_GameAchievement->getHero(77), nullptr);
    model->reset();
    EXPECT_EQ(model->getBattleAward(), nullptr);
    model->setJiesuan(new JiesuanModel());
    model->invalidateBattleAward();
    EXPECT_EQ(model->getBattleAward(), nullptr);

    BattleInfo battle;
    // Repeated calls return the same waves object.
    NanmanNpcsInfo* waves = battle.getValidNMRQInfo();
    EXPECT_EQ(battle.getValidNMRQInfo(), waves);
    // The last field of the loot is its ID, 99, as the check below reads it.
    battle.addNormalChapterItemLoot({1, 2, 1, 99});
    ASSERT_EQ(battle.m_NormalChapterLoots.loots.size(), 1u);
    EXPECT_EQ(battle.m_NormalChapterLoots.loots[0].id, 99u);
    battle.clearNormalChapterItemLoots();
    EXPECT_TRUE(battle.m_NormalChapterLoots.loots.empty());
}

} // namespace
