#include <gtest/gtest.h>

#include "Battle/CollisionParam.h"
#include "Battle/ObstacleTeam.h"
#include "BattleTest.h"
#include "Data/GameLevel.h"

using namespace cc;
using namespace battletest;

namespace {

class CollisionTest : public BattleTest {
protected:
    static CollisionParam* param(std::initializer_list<Team*> teams)
    {
        CCArray* list = CCArray::create();
        for (Team* team : teams)
            list->addObject(team);
        return CollisionParam::create(list, 0, 0.0f, 0, 0);
    }
    static void report(std::initializer_list<Team*> teams)
    {
        CollisionHandler::sharedCollisionHandler()->onCollision({param(teams)});
    }
    CollisionHandler* handler = CollisionHandler::sharedCollisionHandler();
};

// A team whose head stays on a wall is turned at every report but queued once, and is
// started again once by the half-second timer, at the first tick whose clock has passed
// the report's clock + 2. The test is strict and the clock advances after it, so with ticks
// of exactly half a second that is the sixth tick; the timer's elapsed time is a little over
// half a second, which makes it the fifth while the clock is small (it runs on across battles,
// so in a long process the excess is lost to rounding).
TEST_F(CollisionTest, TeamStuckOnAWallRestartsOnceAfterTwoSeconds)
{
    makeField({{12, 20}});  // to the right of the team
    field->schedule(schedule_selector(GameLayer::start), 0.5f);
    Team* team = makeEnemyTeam(2, CCPoint(300, 300), 1, QUV_DIRECT_UP);
    team->run();
    int restartFrame = -1;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        director->getScheduler()->update(1.0f / 60);
        if (restartFrame < 0 && !team->getRoute().empty())
            restartFrame = frame;
        if (frame >= 7) {
            team->setDirect(QUV_DIRECT_UP);  // still walking into the wall
            team->run();
            report({team});
            EXPECT_EQ(team->getDirect(), QUV_DIRECT_LEFT) << frame;  // a wall on its right
            EXPECT_EQ(handler->getPendingCount(), 1u) << frame;  // queued once
        }
    }
    ASSERT_GE(restartFrame, 0);
    SCOPED_TRACE(testing::Message() << "restarted at frame " << restartFrame);
    EXPECT_TRUE(restartFrame == 150 || restartFrame == 180);
}

// Standing teams and the player's line are answered with nothing; a dead team leaves the
// queue at its time without being started.
TEST_F(CollisionTest, OnlyMovingEnemyTeamsAreTurnedAndQueued)
{
    makeField();
    Team* player = makePlayerTeam(2, CCPoint(100, 100));
    Team* standing = makeEnemyTeam(2, CCPoint(300, 300), 0, QUV_DIRECT_UP);
    report({player});
    report({standing});
    EXPECT_EQ(player->getDirect(), QUV_DIRECT_UP);
    EXPECT_EQ(standing->getDirect(), QUV_DIRECT_UP);
    EXPECT_EQ(handler->getPendingCount(), 0u);

    Team* doomed = makeEnemyTeam(1, CCPoint(500, 500), 1, QUV_DIRECT_UP);
    report({doomed});
    EXPECT_EQ(handler->getPendingCount(), 1u);
    doomed->removeAllMembers();
    for (int i = 0; i < 6; ++i)
        handler->onUpdate(0.5f);
    EXPECT_EQ(handler->getPendingCount(), 0u);
    EXPECT_TRUE(doomed->getRoute().empty());

    report({makeEnemyTeam(1, CCPoint(500, 300), 1)});
    const float clock = handler->getClock();
    handler->clearPendCollision();
    EXPECT_EQ(handler->getPendingCount(), 0u);
    EXPECT_FLOAT_EQ(handler->getClock(), clock);
}

// An obstacle of effect 1 turns the team that touched it; any other leaves it be;
// neither is queued.
TEST_F(CollisionTest, ObstaclesAnswerAtOnce)
{
    makeField();
    SceneTable scene;
    for (int effect : {1, 3}) {
        scene.effect_type = effect;
        ObstacleTeam* obstacle = new ObstacleTeam(field);
        obstacle->autorelease();
        obstacle->setSceneTable(&scene);
        Team* team = makeEnemyTeam(1, CCPoint(300, 300), 1, QUV_DIRECT_UP);
        team->run();
        report({team, obstacle});
        EXPECT_EQ(team->getDirect(), effect == 1 ? QUV_DIRECT_RIGHT : QUV_DIRECT_UP) << effect;
        EXPECT_EQ(handler->getPendingCount(), 0u);
    }
}

// The queue key names every team's object id, each closed by a separator, so ids 1, 23
// and 12, 3 do not meet.
TEST_F(CollisionTest, KeysSeparateTheIds)
{
    makeField();
    Team* a = makeEnemyTeam(1, CCPoint(100, 100), 1);
    Team* b = makeEnemyTeam(1, CCPoint(200, 200), 1);
    std::unique_ptr<CollisionParam> one(param({a, b}));
    EXPECT_EQ(one->key(), std::to_string(a->m_uID) + "," + std::to_string(b->m_uID) + ",");
    std::unique_ptr<CollisionParam> other(param({a}));
    EXPECT_NE(one->key(), other->key());
    EXPECT_TRUE(handler->addPendCollision(param({a})));
    EXPECT_FALSE(handler->addPendCollision(param({a})));
    EXPECT_TRUE(handler->isPending(other->key()));
}

} // namespace
