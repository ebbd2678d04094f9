#include <gtest/gtest.h>

#include "Battle/NmrqTeam.h"
#include "Battle/Obstacle.h"
#include "Battle/ObstacleTeam.h"
#include "BattleTest.h"
#include "Data/GameLevel.h"

using namespace cc;
using namespace battletest;

namespace {

using ObstacleTest = BattleTest;

ObstacleTeam* obstacleTeam(GameLayer* field, SceneTable& scene, CCNode* parent, const CCPoint& at, QUV_DIRECT dir)
{
    ObstacleTeam* team = new ObstacleTeam(field);
    team->autorelease();
    team->setSceneTable(&scene);
    team->addCharacter(Obstacle::create(kPlain, CharacterAttribute::kCharacterObstacle, 1, dir), parent, at);
    return team;
}

// Obstacles stay at z 4 whichever way they face; the scene object decides speed, effect
// and whether the player's skills may strike them.
TEST_F(ObstacleTest, SceneObjectDecidesSpeedEffectAndLayer)
{
    makeField();
    SceneTable scene;
    scene.move_type = 2;
    scene.speed = 50.7f;
    scene.route = {CCPoint(100, 400)};
    ObstacleTeam* team = obstacleTeam(field, scene, parentNode(), CCPoint(100, 100), QUV_DIRECT_UP);
    Character* obstacle = team->getLeader();
    EXPECT_EQ(team->getTeamID(), ObstacleTeam::kObstacleTeamID);
    EXPECT_FALSE(team->isPlayer());
    EXPECT_EQ(obstacle->getZOrder(), Obstacle::kZOrder);
    obstacle->setDirect(QUV_DIRECT_DOWN, true);
    EXPECT_EQ(obstacle->getZOrder(), Obstacle::kZOrder);
    EXPECT_EQ(team->getMoveSpeed(), 50u);
    scene.move_type = 1;  // standing, whatever its speed
    EXPECT_EQ(team->getMoveSpeed(), 0u);
    EXPECT_TRUE(team->selectNextRoute().equals(CCPoint(0, 0)));
    scene.move_type = 2;
    EXPECT_TRUE(team->selectNextRoute().equals(CCPoint(100, 400)));
    EXPECT_TRUE(team->selectNextRoute().equals(CCPoint(100, 400)));  // one point: again and again

    const int effects[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}};
    for (const auto& e : effects) {
        scene.effect_type = e[0];
        EXPECT_EQ(team->getEffectType(), e[1]) << e[0];
    }
    EXPECT_FALSE(team->isBeAttacked());
    scene.be_attacked = true;
    EXPECT_TRUE(team->isBeAttacked());
    team->setSceneTable(nullptr);
    EXPECT_EQ(team->getMoveSpeed(), 0u);
}

// A walking obstacle vanishes on reaching its route point: scene object 25 measures its
// full height, every other only half of it.
TEST_F(ObstacleTest, WalkingObstacleVanishesAtItsDestination)
{
    makeField();
    for (int npc : {25, 30}) {
        SceneTable scene;
        scene.npc_id = npc;
        scene.move_type = 2;
        scene.speed = 60;
        scene.route = {CCPoint(200, 220)};
        ObstacleTeam* team = obstacleTeam(field, scene, parentNode(), CCPoint(200, 200), QUV_DIRECT_UP);
        // The body is 48 high, anchored at its centre: the box reaches 24 above the unit
        // with its full height and not above it with half.
        team->update(0);
        EXPECT_EQ(team->getDeadMembers()->count(), npc == 25 ? 1u : 0u) << npc;
        team->aiStart();
        for (int i = 0; i < 30; ++i)
            team->update(1.0f / 60);
        EXPECT_EQ(team->getDeadMembers()->count(), 1u) << npc;
    }
}

TEST_F(ObstacleTest, InvasionTeamsCarryTheirWorth)
{
    makeField();
    NmrqTeam* wave = new NmrqTeam(field, 12.5f, 3, 7);
    wave->autorelease();
    EXPECT_FLOAT_EQ(wave->getHomeDamage(), 12.5f);
    EXPECT_EQ(wave->getMinesPerKill(), 3);
    EXPECT_EQ(wave->getTeamID(), 7u);
}

} // namespace
