#include <gtest/gtest.h>

#include "StageTest.h"

#include "Battle/CollisionHandler.h"
#include "Battle/Obstacle.h"
#include "Battle/ObstacleTeam.h"

using namespace cc;
using namespace battletest;

namespace {

using FieldCollisionTest = StageTest;

// Tiles (3, 24) to (3, 27), rows from the top: field points x 96..128, y 64..192.
std::vector<std::pair<int, int>> wallColumn() { return {{3, 24}, {3, 25}, {3, 26}, {3, 27}}; }

// A head on a wall is hurt and stopped, with the flash at the line; once the outcome is
// decided the line turns off the wall at a right angle and runs on unhurt.
TEST_F(FieldCollisionTest, HeadOnAWallIsHurtUntilTheOutcomeTurnsIt)
{
    makeField(wallColumn());
    Team* player = makePlayerTeam(2, CCPoint(112, 120));
    player->run();
    ASSERT_TRUE(field->isInTileForPosition(player->getLeader()->getCollisionPosition()));
    field->manageCollision(1.0f / 60);
    EXPECT_LT(health(member(player, 0)), 100u);
    EXPECT_LT(health(member(player, 1)), 100u) << "every member takes the collision";
    EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateStop);
    ASSERT_NE(field->getCollideEffect(), nullptr);
    EXPECT_EQ(field->getCollideEffect()->getParent(), field->getTileMap());
    EXPECT_EQ(field->getCollideEffect()->getZOrder(), 1000);
    EXPECT_TRUE(field->getCollideEffect()->getPosition().equals(player->getPosition()));

    setHealth(member(player, 0), 100, 100);
    setHealth(member(player, 1), 100, 100);
    step(120);  // past the hurt blink
    GameStateModel::sharedModel()->m_Completed = true;
    ScriptedRandom coin({1});
    field->manageCollision(1.0f / 60);
    EXPECT_EQ(health(member(player, 0)), 100u) << "no hurt after the outcome";
    EXPECT_EQ(player->getDirect(), QUV_DIRECT_RIGHT) << "left is in the wall too: the other way, untested";
    EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateRun);
}

// Heading up, the coin picks a side; when the head would stand on a wall there, it turns
// the other way. Tiles of row 25 lie at y 128..160; the turned head leads by 8 points.
TEST_F(FieldCollisionTest, AutoDirectionTriesTheOtherSideOfAWall)
{
    struct Case {
        int roll;
        float x;
        std::vector<std::pair<int, int>> walls;
        QUV_DIRECT expected;
    };
    const Case cases[] = {
        {1, 112, {}, QUV_DIRECT_LEFT},
        {0, 112, {}, QUV_DIRECT_RIGHT},
        {1, 100, {{2, 25}}, QUV_DIRECT_RIGHT},  // left leads into column 2's wall
        {0, 124, {{4, 25}}, QUV_DIRECT_LEFT},   // right leads into column 4's
    };
    for (const Case& c : cases) {
        makeField(c.walls);
        Team* player = makePlayerTeam(1, CCPoint(c.x, 150));
        player->run();
        ScriptedRandom coin({c.roll});
        field->handlePlayerAutoDirection();
        EXPECT_EQ(player->getDirect(), c.expected) << c.roll << " at " << c.x;
        EXPECT_EQ(player->getLeader()->getMoveState(), Character::kMoveStateRun);
        steppedTeams.clear();
    }
}

// An enemy head on a wall is reported in every step; the handler turns it each time but
// queues one restart.
TEST_F(FieldCollisionTest, EnemyOnAWallIsQueuedOnce)
{
    makeField(wallColumn());
    makePlayerTeam(1, CCPoint(500, 100));
    Team* enemy = makeEnemyTeam(1, CCPoint(112, 120), 2, QUV_DIRECT_UP, 4);
    TeamManager::sharedManager()->addNPCTeam(enemy);
    CollisionHandler* handler = CollisionHandler::sharedCollisionHandler();
    ASSERT_TRUE(field->isInTileForPosition(enemy->getLeader()->getCollisionPosition()));
    field->manageCollision(1.0f / 60);
    EXPECT_EQ(handler->getPendingCount(), 1u);
    enemy->setDirect(QUV_DIRECT_UP);
    field->manageCollision(1.0f / 60);
    EXPECT_EQ(handler->getPendingCount(), 1u);
    EXPECT_NE(enemy->getDirect(), QUV_DIRECT_UP) << "turned again";
    // A head that left the map reads no tile and reports nothing.
    handler->clearPendCollision();
    enemy->getLeader()->setPosition(CCPoint(-500, 2000));
    field->manageCollision(1.0f / 60);
    EXPECT_EQ(handler->getPendingCount(), 0u);
}

// The player's head inside an enemy line's box is a collision by the head.
TEST_F(FieldCollisionTest, HeadIntoAnEnemyLineHurtsTheLine)
{
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(300, 300));
    Team* enemy = makeEnemyTeam(2, CCPoint(300, 310), 0, QUV_DIRECT_DOWN, 4);
    TeamManager::sharedManager()->addNPCTeam(enemy);
    step(200);  // past the enemies' entry
    field->managePlayerNpcCollision();
    EXPECT_LT(health(member(player, 0)), 100u);
    ASSERT_NE(field->getCollideEffect(), nullptr);
}

// Whatever stands lower on the map is drawn in front.
TEST_F(FieldCollisionTest, DrawingOrderFollowsTheHeight)
{
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(300, 300));
    Team* enemy = makeEnemyTeam(1, CCPoint(300, 500), 0, QUV_DIRECT_DOWN, 4);
    TeamManager::sharedManager()->addNPCTeam(enemy);
    field->addItem(Item::createOfKind(Item::kSword), CCPoint(50, 100.5f));
    field->reZOrderAll();
    EXPECT_EQ(member(player, 0)->getZOrder(), 960 + 1000 - 300);
    EXPECT_EQ(member(enemy, 0)->getZOrder(), 960 + 1000 - 500);
    EXPECT_EQ(static_cast<Item*>(field->getItems()->objectAtIndex(0))->getZOrder(), 1859);
}

} // namespace

namespace {

// The player's head inside an obstacle's box is hurt; a box is the obstacle's full height
// for scene object 25 and its lower half for any other.
TEST_F(FieldCollisionTest, ObstaclesBlockTheHeadOverTheirHeight)
{
    for (int npc : {25, 5}) {
        makeField();
        SceneTable object;
        object.npc_id = npc;
        object.be_attacked = false;
        ObstacleTeam* obstacle = new ObstacleTeam(field);
        obstacle->setSceneTable(&object);
        obstacle->addCharacter(Obstacle::create(kPlain, CharacterAttribute::kCharacterObstacle, 1, QUV_DIRECT_DOWN),
                               field->getTileMap(), CCPoint(300, 300));
        field->getObstacleTeams()->addObject(obstacle);
        obstacle->release();
        Team* player = makePlayerTeam(1, CCPoint(300, 310));  // 10 above the obstacle's middle
        field->manageCollision(1.0f / 60);
        EXPECT_EQ(health(member(player, 0)) < 100u, npc == 25) << npc;
        field->getObstacleTeams()->removeAllObjects();
        steppedTeams.clear();
    }
}

// Each frame the two sides are offered to each other as targets, the player's by the way
// they run, a standing enemy's by the way it faces: a running fighter strikes the enemy
// ahead, which strikes back; once the outcome is decided no offers are made.
TEST_F(FieldCollisionTest, SidesAreOfferedToEachOther)
{
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(300, 300), kFighter);
    player->run();
    Team* enemy = makeEnemyTeam(1, CCPoint(300, 380), 0, QUV_DIRECT_DOWN, 4, kFighter);
    TeamManager::sharedManager()->addNPCTeam(enemy);
    auto fight = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            field->manageCollision(1.0f / 60);
            step();
        }
    };
    fight(30);
    EXPECT_LT(health(member(enemy, 0)), 100u);
    EXPECT_LT(health(member(player, 0)), 100u);

    setHealth(member(enemy, 0), 100, 100);
    setHealth(member(player, 0), 100, 100);
    GameStateModel::sharedModel()->m_Completed = true;
    makeField();
    Team* calm = makePlayerTeam(1, CCPoint(300, 300), kFighter);
    Team* other = makeEnemyTeam(1, CCPoint(300, 360), 0, QUV_DIRECT_DOWN, 5, kFighter);
    TeamManager::sharedManager()->removeAllNPCTeams();
    TeamManager::sharedManager()->addNPCTeam(other);
    fight(120);
    EXPECT_EQ(health(member(other, 0)), 100u);
    EXPECT_EQ(health(member(calm, 0)), 100u);
}

} // namespace
