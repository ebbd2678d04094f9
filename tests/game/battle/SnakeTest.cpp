#include <cmath>

#include <gtest/gtest.h>

#include "Battle/SlideLayer.h"
#include "BattleTest.h"
#include "GLTest.h"

using namespace cc;
using namespace battletest;

namespace {

// A snake of five on a test-made map, steered by touches that go through the GL view
// and the touch dispatcher to the swipe layer, frames at a fixed step.
class SnakeTest : public BattleTest, public SlideLayerResponder {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        makeField();
        snake = makePlayerTeam(5, CCPoint(320, 300));
        snake->run();
        slide = SlideLayer::create();
        slide->setResponder(this);
        slide->setTouchEnabled(true);
        root->addChild(slide);
    }

    void onSlideLayerEvent(SlideLayer*, const CCPoint& move) override
    {
        swipes.push_back(move);
        snake->handleSlide(move);
    }

    // One finger in window pixels (y down): down at the first point, through the others.
    void drag(const std::vector<CCPoint>& points, bool lift = true)
    {
        const int id = 0;
        float x = points[0].x, y = points[0].y;
        director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        for (size_t i = 1; i < points.size(); ++i) {
            x = points[i].x;
            y = points[i].y;
            director->getOpenGLView()->handleTouchesMove(1, &id, &x, &y);
        }
        if (lift)
            director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    // A 30-point swipe in GL directions (y up).
    void swipe(float dx, float dy) { drag({CCPoint(320, 480), CCPoint(320 + dx, 480 - dy)}); }

    Team* snake = nullptr;
    SlideLayer* slide = nullptr;
    std::vector<CCPoint> swipes;
};

// The leader turns at once; every follower walks on to the leader's turn point and
// turns there, so the line bends where the head bent.
TEST_F(SnakeTest, FollowersTurnWhereTheLeaderTurned)
{
    step(10);
    swipe(30, 0);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_TRUE(swipes[0].equals(CCPoint(30, 0)));
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_RIGHT);
    const CCPoint turn = snake->getLeader()->getPosition();
    const float stepLength = 112.0f / 60;
    for (unsigned int i = 1; i < 5; ++i) {
        ASSERT_FALSE(member(snake, i)->getTurnQueue().empty());
        EXPECT_TRUE(member(snake, i)->getTurnQueue().back().first.equals(turn));
    }
    std::vector<bool> turned(5, false);
    for (int frame = 0; frame < 120; ++frame) {
        step();
        for (unsigned int i = 1; i < 5; ++i) {
            Character* unit = member(snake, i);
            if (turned[i] || unit->getDirect() != QUV_DIRECT_RIGHT)
                continue;
            turned[i] = true;
            // Turned on the head's row, within one step of its turn point.
            EXPECT_FLOAT_EQ(unit->getPositionY(), turn.y) << "unit " << i;
            EXPECT_LT(std::fabs(unit->getPositionX() - turn.x), stepLength) << "unit " << i;
        }
    }
    for (unsigned int i = 1; i < 5; ++i) {
        EXPECT_TRUE(turned[i]) << "unit " << i;
        EXPECT_FLOAT_EQ(member(snake, i)->getPositionY(), turn.y);
        EXPECT_NEAR(member(snake, i - 1)->getPositionX() - member(snake, i)->getPositionX(), 32, 1e-3);
    }
}

// A turn that would run the head into the second member is refused until the head has
// moved off the second member's line; a swipe along the way or against it turns nothing.
TEST_F(SnakeTest, RefusesATurnIntoItself)
{
    step(10);
    swipe(0, 30);   // along the way
    swipe(0, -30);  // straight back
    EXPECT_EQ(swipes.size(), 2u);
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_UP);

    swipe(30, 0);
    ASSERT_EQ(snake->getDirect(), QUV_DIRECT_RIGHT);
    swipe(0, -30);  // down, onto the second member just below
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_RIGHT);
    EXPECT_EQ(member(snake, 1)->getDirect(), QUV_DIRECT_UP);
    step(1);
    swipe(0, -30);
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_DOWN);
    // Moving down, an up-left swipe counts by its horizontal part only.
    step(1);
    swipe(-30, 20);
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_LEFT);
}

// A swipe is 10 points of one touch: shorter moves do nothing, a long drag steers once.
TEST_F(SnakeTest, OneTouchSteersAtMostOnce)
{
    drag({CCPoint(300, 500), CCPoint(309, 500)});
    EXPECT_TRUE(swipes.empty());
    drag({CCPoint(300, 500), CCPoint(305, 500), CCPoint(312, 500), CCPoint(340, 500), CCPoint(340, 400)});
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_TRUE(swipes[0].equals(CCPoint(12, 0)));
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_RIGHT);
    step(1);
    drag({CCPoint(300, 500), CCPoint(300, 489)});
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_UP);
}

// While the battle scene is paused the swipe layer does not listen.
TEST_F(SnakeTest, SwipesAreIgnoredWhileTheSceneIsPaused)
{
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_game_scene_paused");
    swipe(30, 0);
    EXPECT_TRUE(swipes.empty());
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_UP);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_game_scene_resumed");
    swipe(30, 0);
    EXPECT_EQ(swipes.size(), 1u);
    EXPECT_EQ(snake->getDirect(), QUV_DIRECT_RIGHT);
}

// A member that dies leaves the line after its death animation and the ones behind it
// close up; the line is drawn where the units now stand.
TEST_F(SnakeTest, ClosesRanksWhenAMemberDies)
{
    step(30);
    Character* victim = member(snake, 2);
    Character* behind = member(snake, 3);
    const CCPoint spot = victim->getPosition();
    victim->handleHit(Character::kHitSkill, 100000, true);
    step(40);  // the death animation
    ASSERT_EQ(snake->getDeadMembers()->count(), 1u);
    EXPECT_EQ(snake->removeDeadMembers(), 1u);
    ASSERT_EQ(snake->getMembers()->count(), 4u);
    EXPECT_EQ(member(snake, 2), behind);
    EXPECT_EQ(behind->getFrontOfTeam(), member(snake, 1));
    EXPECT_NEAR(behind->getPositionY(), spot.y + 40 * 112.0f / 60, 1e-3);  // the victim walked on while dying
    step(20);
    for (unsigned int i = 1; i < 4; ++i)
        EXPECT_NEAR(member(snake, i - 1)->getPositionY() - member(snake, i)->getPositionY(), 32, 1e-3);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    root->visit();
    for (unsigned int i = 0; i < 4; ++i) {
        const CCPoint at = member(snake, i)->getPosition();
        const testsupport::Pixel p = testsupport::readPixel(int(at.x), int(at.y) + 15);
        EXPECT_TRUE(p.r == 0 && p.g == 0 && p.b >= 200) << "unit " << i << ": " << p;  // walking up: blue
    }
    const CCPoint tail = member(snake, 3)->getPosition();
    EXPECT_EQ(testsupport::readPixel(int(tail.x), int(tail.y) - 32 + 15), (testsupport::Pixel{0, 0, 0, 0}));
}

} // namespace
