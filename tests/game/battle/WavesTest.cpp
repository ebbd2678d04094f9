#include <gtest/gtest.h>

#include "StageTest.h"

#include "LogCapture.h"

#include "Battle/CollisionHandler.h"
#include "Battle/ObstacleTeam.h"

using namespace cc;
using namespace battletest;

namespace {

class WavesTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        writeStageMap(7, CCPoint(320, 100));
        setFightHeroes(1);
    }

    GameLayer* build(GameLevel* level)
    {
        held.reset(GameLayer::create(*level, 1));
        return held.get();
    }

    // Field steps at 1/60 s until the field time reaches the seconds.
    void until(float seconds)
    {
        while (held->getElapsedTime() < seconds)
            held->update(1.0f / 60);
    }

    CCRefPtr<GameLayer> held;
};

// Waves enter in list order by time: time 0 at the first step, a later time waits, and a
// wave listed after a later one waits for it.
TEST_F(WavesTest, LevelWavesEnterInOrderByTime)
{
    GameLevel* level = stageLevel(7, 99);
    for (RushTable* w : {wave(0, CCPoint(100, 800), 1), wave(10, CCPoint(300, 800), 2), wave(5, CCPoint(500, 800), 1),
                         wave(12, CCPoint(500, 600), 1, 2)})
        level->m_RushTables.emplace_back(w);
    GameLayer* field = build(level);
    EXPECT_EQ(field->getPendingWaveCount(), 4u);
    field->update(1.0f / 60);
    CCArray* teams = field->getNpcTeams();
    ASSERT_EQ(teams->count(), 1u);
    Team* first = static_cast<Team*>(teams->objectAtIndex(0));
    EXPECT_EQ(first->getTeamID(), 1u);
    EXPECT_TRUE(first->isInvincible()) << "a new team is briefly invulnerable";
    EXPECT_EQ(first->getLeader()->getParent(), field->getTileMap());
    EXPECT_TRUE(first->getLeader()->getCharacterAttribute()->m_HardMode) << "the stage's difficulty 1 is hard";
    until(9.9f);
    EXPECT_EQ(teams->count(), 1u) << "the wave of 5 s waits behind the one of 10 s";
    until(10.0f);
    ASSERT_EQ(teams->count(), 3u);
    EXPECT_EQ(static_cast<Team*>(teams->objectAtIndex(1))->getMembers()->count(), 2u);
    EXPECT_EQ(static_cast<Team*>(teams->objectAtIndex(2))->getTeamID(), 3u);
    until(12.0f);
    EXPECT_EQ(teams->count(), 4u);
    EXPECT_EQ(field->getPendingWaveCount(), 0u);
}

// Scene objects: one of interval 0 stands once; one of interval 8 comes at the first step
// and every 8 s after; they start moving only after 2 s; object 124 grows in over 5 s.
TEST_F(WavesTest, SceneObjectsSpawnOnTheirInterval)
{
    GameLevel* level = stageLevel(7, 99);
    SceneTable once;
    once.npc_id = 124;
    once.position = CCPoint(100, 500);
    once.direction = 2;
    once.move_type = 1;
    SceneTable repeated = once;
    repeated.npc_id = kPlain;
    repeated.position = CCPoint(500, 500);
    repeated.interval = 8;
    level->m_SceneTables = {once, repeated};
    GameLayer* field = build(level);
    field->update(1.0f / 60);
    CCArray* obstacles = field->getObstacleTeams();
    ASSERT_EQ(obstacles->count(), 2u);
    EXPECT_EQ(field->getPendingSceneObjectCount(), 1u) << "the object of interval 0 is done";
    ObstacleTeam* grower = static_cast<ObstacleTeam*>(obstacles->objectAtIndex(0));
    EXPECT_EQ(grower->getTeamID(), ObstacleTeam::kObstacleTeamID);
    EXPECT_FLOAT_EQ(grower->getLeader()->getScale(), 0.0f);
    EXPECT_EQ(grower->getLeader()->getCharacterAttribute()->m_CharacterType, CharacterAttribute::kCharacterObstacle);
    until(7.9f);
    EXPECT_EQ(obstacles->count(), 2u);
    until(8.05f);
    EXPECT_EQ(obstacles->count(), 3u);
    until(16.1f);
    EXPECT_EQ(obstacles->count(), 4u);
}

// The player's line runs after 1 s and the collision queue steps every 0.5 s on the
// field's own timers.
TEST_F(WavesTest, FieldTimersStartTheLine)
{
    GameLayer* field = build(stageLevel(7, 99));
    root->addChild(field);
    Team* player = field->getPlayerTeam();
    const float clock = CollisionHandler::sharedCollisionHandler()->getClock();
    frames(55);
    EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateStop);
    EXPECT_FALSE(field->areObstaclesRunning());
    frames(70);
    EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateRun);
    EXPECT_TRUE(field->areObstaclesRunning());
    EXPECT_NEAR(CollisionHandler::sharedCollisionHandler()->getClock() - clock, 2.0f, 0.02f);
    field->removeFromParentAndCleanup(true);
}

// A script asking for more waves, units or scene objects than any stage comes near is cut
// at the field's bounds with a line, instead of building all it asks for.
TEST_F(WavesTest, WavesUnitsAndSceneObjectsHaveBounds)
{
    GameLevel* level = stageLevel(7, 99);
    for (int i = 0; i < 3000; ++i)
        level->m_RushTables.emplace_back(wave(0, CCPoint(100 + i % 400, 800), 5));
    SceneTable object;
    object.npc_id = kPlain;
    object.position = CCPoint(300, 500);
    object.direction = 2;
    for (int i = 0; i < 2500; ++i)
        level->m_SceneTables.push_back(object);
    testsupport::LogCapture log;
    GameLayer* field = build(level);
    EXPECT_EQ(field->getPendingWaveCount(), GameLayer::kMaxWaves);
    EXPECT_EQ(field->getPendingSceneObjectCount(), GameLayer::kMaxSceneObjects);
    field->update(1.0f / 60);
    size_t alive = 0;
    for (unsigned int i = 0; i < field->getNpcTeams()->count(); ++i)
        alive += static_cast<Team*>(field->getNpcTeams()->objectAtIndex(i))->getMembers()->count();
    EXPECT_EQ(alive, GameLayer::kMaxUnitsAlive);
    EXPECT_NE(log.text.find("waves wait"), std::string::npos);
    EXPECT_NE(log.text.find("only the first 2000 and 2000 are used"), std::string::npos);
    field->update(1.0f / 60);
    EXPECT_EQ(log.text.find("waves wait"), log.text.rfind("waves wait")) << "one line a battle";
}

} // namespace
