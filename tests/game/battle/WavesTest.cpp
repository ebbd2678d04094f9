#include <gtest/gtest.h>

#include "StageTest.h"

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

} // namespace
