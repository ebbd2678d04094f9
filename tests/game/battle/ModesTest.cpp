#include <gtest/gtest.h>

#include <limits>

#include "StageTest.h"

#include "Battle/Home.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Data/CharacterAttribute.h"
#include "Data/JWCPlayer.h"

using namespace cc;
using namespace battletest;

namespace {

class ModesTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        writeStageMap(3, CCPoint(320, 100));
        setFightHeroes(1);
        ASSERT_NE(makeScene(), nullptr);
        GameStateModel::sharedModel()->reset();
    }

    static void killAll(CCArray* teams)
    {
        for (unsigned int t = 0; t < teams->count(); ++t) {
            Team* team = static_cast<Team*>(teams->objectAtIndex(t));
            for (unsigned int i = 0; i < team->getMembers()->count(); ++i)
                member(team, i)->handleHit(Character::kHitSkill, 100000, false);
        }
    }

    // Frames until the flow is told the battle ended, at most `limit`.
    bool playToTheEnd(int limit) { return framesUntil([&] { return !flow->completions.empty(); }, limit); }
};

// The ladder strengthens its enemies by the level's ratio, drops nothing, and ends with
// its kill target on the win banner.
TEST_F(ModesTest, LadderStrengthensItsWavesAndEndsOnItsKillTarget)
{
    GgzjMission& ladder = config().m_GgzjMission;
    ladder.m_MapId = 3;
    ladder._time_limit_var = 300;
    ladder.Difficulty_Table = {{1, 20, 150}};
    MissionRushTable group;
    group.teams.emplace_back(wave(0, CCPoint(320, 700), 2));
    GameStateModel* model = GameStateModel::sharedModel();
    model->setGameMode(kGameModeLadder);
    model->createGGZJ(group);
    scene->replaceGGZJLevel(9, &group);
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->getNpcBuffRatio(), 3.0f);
    EXPECT_EQ(logged("GGZJ NPC Buff ratio:3.00"), 1);
    EXPECT_TRUE(scene->getGGZJBuffPanel()->isVisible());
    EXPECT_FALSE(scene->getNormalMissionInfo()->isVisible());
    frames(1);
    ASSERT_EQ(field->getNpcTeams()->count(), 1u) << "a wave of time 0 enters at the first step";
    Character* unit = unitOf(field->getNpcTeams(), 0, 0);
    EXPECT_FLOAT_EQ(unit->getCharacterAttribute()->m_DefaultHealth, 300.0f);
    EXPECT_EQ(unit->getCharacterAttribute()->m_CurrentHealth, 300u) << "it enters at full health";
    EXPECT_EQ(logged("==== GGZJ NPC BEGIN ===="), 2);

    frames(190);  // past the new team's invulnerability
    killAll(field->getNpcTeams());
    ASSERT_TRUE(playToTheEnd(400));
    EXPECT_EQ(field->getItems()->count(), 0u) << "no drops in the ladder";
    EXPECT_EQ(scene->getBattleFinishControl()->getControlType(), BattleFinishBanner::kWin);
    EXPECT_TRUE(flow->completions[0].first);

    // Index 0 with no matching row: only the growth term.
    ladder.Difficulty_Table = {{5, 20, 150}};
    scene->replaceGGZJLevel(0, &group);
    EXPECT_FLOAT_EQ(scene->getGameLayer()->getNpcBuffRatio(), 1.01f);
}

// The arena: the opponent's heroes in a line at its start, both teams at the arena's
// speed, the player's line running at once, no drops, the enemy woken every 2 s near.
TEST_F(ModesTest, ArenaSetsUpBothTeamsAndWakesTheOpponent)
{
    Jwc& arena = config().m_Jwc;
    arena.m_MapId = 3;
    arena.m_Speed = 90;
    arena._time_limit_var = 300;
    arena.m_PlayerStart.birth_pos = CCPoint(320, 200);
    arena.m_OpponentStart.birth_pos = CCPoint(320, 420);
    arena.m_OpponentStart.move_type = 3;
    JWCPlayer opponent;
    for (int i = 0; i < 3; ++i) {
        CharacterAttribute* hero = new CharacterAttribute(CharacterAttribute::kCharacterOtherPlayer, kPlain, 2);
        ASSERT_TRUE(hero->loadFromObjFile(tables()));
        opponent.m_Heroes.push_back(hero);
    }
    GameStateModel* model = GameStateModel::sharedModel();
    model->setGameMode(kGameModeArena);
    model->m_ArenaKillTarget = 3;
    scene->replaceJWC(&opponent);
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    Team* player = field->getPlayerTeam();
    EXPECT_EQ(player->getMoveSpeed(), 90u);
    EXPECT_TRUE(player->getLeader()->getPosition().equals(CCPoint(320, 200))) << "no upward offset in the arena";
    EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateRun) << "it runs at once";
    ASSERT_EQ(field->getNpcTeams()->count(), 1u);
    Team* enemy = static_cast<Team*>(field->getNpcTeams()->objectAtIndex(0));
    ASSERT_EQ(enemy->getMembers()->count(), 3u);
    EXPECT_TRUE(enemy->getLeader()->getPosition().equals(CCPoint(320, 420)));
    EXPECT_EQ(enemy->getLeader()->getCharacterAttribute()->m_Level, 2u);
    EXPECT_EQ(enemy->getRushTable()->m_MoveType, 3);

    frames(200);
    killAll(field->getNpcTeams());
    ASSERT_TRUE(playToTheEnd(400));
    EXPECT_EQ(field->getItems()->count(), 0u) << "no drops in the arena";
    EXPECT_TRUE(flow->completions[0].first);
}

class InvasionTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        NmrqInfo& invasion = config().m_NmrqInfo;
        invasion.m_MapId = 3;
        invasion.home_pos = CCPoint(320, 480);
        invasion.home_life = 100;
        invasion.rush_interval = 5;
        invasion.add_attack = 10;
        invasion.add_life = 0;
        invasion.m_EnemyPositions = {CCPoint(40, 480), CCPoint(320, 900), CCPoint(600, 480)};
        for (int row = 0; row < 2; ++row) {
            NormalEnemy* kind = new NormalEnemy();
            kind->m_Npcs = {{1, kPlain, 1, 1}, {2, kPlain, 1, 1}};
            kind->m_Speed = 20;
            kind->mine_num = 3;
            kind->damage_home = 20;
            invasion.m_NormalEnemies.emplace_back(kind);
            kind->release();
        }
        GameStateModel::sharedModel()->setGameMode(kGameModeInvasion);
        GameStateModel::sharedModel()->getSceneInfo()->m_HomeHealth = 100;
    }

    // Waves of the server: each of three lanes of template row 1 (a third lane of row 7
    // where asked), each unit dropping a silver coin.
    void serverWaves(int count, bool badRow = false)
    {
        NanmanNpcsInfo* waves = flow->battle->getValidNMRQInfo();
        for (int i = 0; i < count; ++i) {
            std::vector<NanmanNpcInfo> lanes(3);
            for (int lane = 0; lane < 3; ++lane)
                lanes[size_t(lane)] = {1, badRow && lane == 2 ? 7 : 1, {{Item::kSilver, 0}, {Item::kSilver, 0}}};
            waves->m_Waves.push_back(lanes);
        }
    }
};

// Waves enter in three lanes on the interval, each lane its own team named by its
// template row; a row the script lacks is refused; fewer than 11 waves left asks for more.
TEST_F(InvasionTest, ReleasesLanesOnTheIntervalAndAsksForMoreWaves)
{
    serverWaves(12, true);
    scene->replaceNMRQ();
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNanmanNpcsInfo(), flow->battle->getValidNMRQInfo());
    ASSERT_NE(field->getHome(), nullptr);
    EXPECT_TRUE(field->getHome()->getPosition().equals(CCPoint(320, 480)));
    EXPECT_TRUE(scene->getNMRQTitlePanel()->isVisible());

    frames(1);
    EXPECT_EQ(field->getReleasedWaves(), 1);
    ASSERT_EQ(field->getNpcTeams()->count(), 2u) << "the lane of row 7 is refused";
    EXPECT_EQ(logged("names template row 7 of kind 1, which does not exist"), 1);
    Team* lane = static_cast<Team*>(field->getNpcTeams()->objectAtIndex(0));
    EXPECT_EQ(lane->getTeamID(), 1u) << "the template row is the team id";
    EXPECT_EQ(lane->getLeader()->getDirect(), QUV_DIRECT_RIGHT);
    EXPECT_EQ(flow->waveRequests, 0) << "11 waves still to come";
    // The first wave's units grow by 1 x 10 % attack.
    EXPECT_EQ(lane->getLeader()->getCharacterAttribute()->m_AdditionAttack, 5u);

    frames(298);
    EXPECT_EQ(field->getReleasedWaves(), 1);
    frames(2);
    EXPECT_EQ(field->getReleasedWaves(), 2) << "the next wave after the interval";
    EXPECT_GE(flow->waveRequests, 1) << "10 left";
}

// A reply whose lanes all name rows the script lacks logs the first few, then one line.
TEST_F(InvasionTest, RefusedLanesAreLoggedAFewTimes)
{
    NanmanNpcsInfo* waves = flow->battle->getValidNMRQInfo();
    for (int i = 0; i < 40; ++i)
        waves->m_Waves.push_back(std::vector<NanmanNpcInfo>(3, NanmanNpcInfo{1, 9, {}}));
    config().m_NmrqInfo.rush_interval = 0.01f;
    scene->replaceNMRQ();
    frames(60);
    EXPECT_EQ(logged("which does not exist"), 20);
    EXPECT_EQ(logged("further refused invasion lanes are not logged"), 1);
}

// A growth past what the numbers hold saturates instead of wrapping.
TEST_F(InvasionTest, HealthGrowthSaturates)
{
    config().m_NmrqInfo.add_life = 5e9f;
    serverWaves(12);
    scene->replaceNMRQ();
    frames(1);
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    ASSERT_GE(field->getNpcTeams()->count(), 1u);
    CharacterAttribute* grown = static_cast<Team*>(field->getNpcTeams()->objectAtIndex(0))->getLeader()->getCharacterAttribute();
    EXPECT_EQ(grown->getCurrentHealthLimit(), std::numeric_limits<unsigned int>::max());
}

// Kills earn mines and drop the server's kind; a squad at the home takes its members'
// damage from it, and the fallen home ends the battle on the neutral banner.
TEST_F(InvasionTest, KillsDropAndScoreAndTheHomeFalls)
{
    serverWaves(12);
    config().m_NmrqInfo.m_EnemyPositions[0] = CCPoint(200, 480);  // lane 0 reaches the home in 3.5 s
    scene->replaceNMRQ();
    GameLayer* field = scene->getGameLayer();
    frames(1);
    ASSERT_EQ(field->getNpcTeams()->count(), 3u);
    frames(190);
    Team* right = static_cast<Team*>(field->getNpcTeams()->objectAtIndex(2));
    member(right, 0)->handleHit(Character::kHitSkill, 100000, false);
    ASSERT_TRUE(framesUntil([&] { return field->getInvasionScore() == 3; }, 60));
    ASSERT_EQ(field->getItems()->count(), 1u);
    EXPECT_EQ(static_cast<Item*>(field->getItems()->objectAtIndex(0))->m_Info.id, Item::kSilver);

    // Lane 0 walks right into the home; 2 members x 20 damage each time a squad arrives.
    ASSERT_TRUE(framesUntil([&] { return field->getHome()->getLife() < 100; }, 600));
    EXPECT_FLOAT_EQ(field->getHome()->getLife(), 60.0f);
    EXPECT_FLOAT_EQ(GameStateModel::sharedModel()->getSceneInfo()->m_HomeHealth, 60.0f);
    ASSERT_FALSE(flow->battle->getValidNMRQInfo()->m_Results.empty());
    EXPECT_EQ(flow->battle->getValidNMRQInfo()->m_Results[0].kind, 1);
    EXPECT_EQ(flow->battle->getValidNMRQInfo()->m_Results[0].memberValues.size(), 2u);

    GameStateModel::sharedModel()->getSceneInfo()->m_HomeHealth = 0;
    ASSERT_TRUE(playToTheEnd(400));
    EXPECT_EQ(scene->getBattleFinishControl()->getControlType(), BattleFinishBanner::kEnd);
}

// A line that falls in the invasion comes back at the home and runs 1 s later.
TEST_F(InvasionTest, TheLineComesBackAtTheHome)
{
    serverWaves(12);
    scene->replaceNMRQ();
    GameLayer* field = scene->getGameLayer();
    frames(90);
    Team* fallen = field->getPlayerTeam();
    for (unsigned int i = 0; i < fallen->getMembers()->count(); ++i)
        member(fallen, i)->handleHit(Character::kHitSkill, 100000, false);
    ASSERT_TRUE(framesUntil([&] { return field->getPlayerTeam() != fallen; }, 90));
    Team* back = field->getPlayerTeam();
    ASSERT_EQ(back->getMembers()->count(), 1u);
    EXPECT_TRUE(back->getLeader()->getPosition().equals(CCPoint(320, 480)));
    EXPECT_EQ(back->getLeader()->getMoveState(), Character::kMoveStateStop);
    frames(62);
    EXPECT_EQ(back->getLeader()->getMoveState(), Character::kMoveStateRun);
}

// A hunt table asking for two billion animals at once keeps a bounded number of slots.
TEST_F(ModesTest, HuntSlotsAreBounded)
{
    XtdwInfo& hunt = config().m_XtdwInfo;
    hunt.m_MapId = 3;
    BeastEnemy tier;
    tier.player_level = 10;
    tier.npcs = {{kHuntAnimal, 1, 2147483647, 40, 5, 0}};
    hunt.Beast_Table = {tier};
    hunt.Tree_Table.clear();
    GameStateModel::sharedModel()->setGameMode(kGameModeHunt);
    GameStateModel::sharedModel()->getSceneInfo()->m_TimeLimit = 60;
    scene->replaceXTDW();
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->getBeastStates().size(), 1u);
    EXPECT_EQ(field->getBeastStates()[0].size(), size_t(GameLayer::kMaxHuntSlots));
    EXPECT_EQ(logged("the hunt asks for 2147483647 animals"), 1);
}

// The hunt: every slot spawns at the first step, trees count their ids apart, a killed
// animal waits its full interval, and its loot counts it when the server marked it.
TEST_F(ModesTest, HuntSlotsRespawnAndCountTheServersLoot)
{
    XtdwInfo& hunt = config().m_XtdwInfo;
    hunt.m_MapId = 3;
    BeastEnemy tier;
    tier.player_level = 10;
    tier.npcs = {{kHuntAnimal, 1, 2, 40, 5, 0}, {kOtherAnimal, 1, 1, 40, 5, 0}};
    hunt.Beast_Table = {tier};
    TreeEnemy tree;
    tree.id = kPlain;
    tree.level_ratio = 2;
    tree.interval = 8;
    tree.positions = {CCPoint(100, 800), CCPoint(500, 800)};
    hunt.Tree_Table = {tree};
    GameStateModel::sharedModel()->setGameMode(kGameModeHunt);
    GameStateModel::sharedModel()->getSceneInfo()->m_TimeLimit = 60;
    flow->battle->m_HuntLoots.loots = {{1, 1, 1, kHuntAnimal}, {1, 2, 0, 0}};
    scene->replaceXTDW();
    GameLayer* field = scene->getGameLayer();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(scene->getXTDWTitlePanel()->isVisible());
    EXPECT_EQ(field->getLoots().loots.size(), 2u);
    EXPECT_EQ(field->getHuntKillCounts().at(kHuntAnimal), 0);
    frames(1);
    CCArray* teams = field->getNpcTeams();
    ASSERT_EQ(teams->count(), 5u) << "three animal slots and two trees";
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < teams->count(); ++i)
        ids.push_back(static_cast<Team*>(teams->objectAtIndex(i))->getTeamID());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 2, 3, 10001, 10002}));
    EXPECT_EQ(unitOf(teams, 3, 0)->getCharacterAttribute()->m_Level, 2u) << "level ratio x player level 1";

    frames(190);
    Team* first = static_cast<Team*>(teams->objectAtIndex(0));
    EXPECT_EQ(first->getRushTable()->m_Sequence, 1);
    member(first, 0)->handleHit(Character::kHitSkill, 100000, false);
    ASSERT_TRUE(framesUntil([&] { return teams->count() == 4; }, 60));
    EXPECT_EQ(field->getHuntKillCounts().at(kHuntAnimal), 1);
    EXPECT_FALSE(field->getBeastStates()[0][0].alive);
    EXPECT_EQ(field->getItems()->count(), 0u) << "the hunt drops nothing on the field";
    frames(295);
    EXPECT_EQ(teams->count(), 4u) << "the slot waits its full 5 s";
    ASSERT_TRUE(framesUntil([&] { return teams->count() == 5; }, 10));
    Team* again = static_cast<Team*>(teams->objectAtIndex(4));
    EXPECT_EQ(again->getRushTable()->m_Sequence, 3) << "the third spawn of that animal id";

    GameStateModel::sharedModel()->getSceneInfo()->m_TimeLimit = 1;
    ASSERT_TRUE(playToTheEnd(400));
    EXPECT_EQ(scene->getBattleFinishControl()->getControlType(), BattleFinishBanner::kEnd);
}

// Empty hunt tables spawn nothing and divide by nothing.
TEST_F(ModesTest, EmptyHuntTablesSpawnNothing)
{
    config().m_XtdwInfo.m_MapId = 3;
    GameStateModel::sharedModel()->setGameMode(kGameModeHunt);
    scene->replaceXTDW();
    ASSERT_NE(scene->getGameLayer(), nullptr);
    frames(5);
    EXPECT_EQ(scene->getGameLayer()->getNpcTeams()->count(), 0u);
    EXPECT_TRUE(scene->getGameLayer()->getTreeStates().empty());
}

} // namespace
