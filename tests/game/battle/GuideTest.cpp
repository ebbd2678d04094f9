#include <gtest/gtest.h>

#include "StageTest.h"

#include "CCDirector.h"
#include "platform/CCEGLViewProtocol.h"

using namespace cc;
using namespace battletest;

namespace {

class GuideTest : public StageTest,
                  public BattleGuideSlideRightControlResponder,
                  public BattleGuideSlideUpControlResponder,
                  public BattleGuideEatXiangbingControlResponder {
protected:
    void onBattleGuideSlideRight(BattleGuideSlideRightControl*) override { ++rights; }
    void onBattleGuideSlideUp(BattleGuideSlideUpControl*) override { ++ups; }
    void onBattleGuideEatXiangbing(BattleGuideEatXiangbingControl* control) override
    {
        ++taps;
        control->removeFromParentAndCleanup(true);  // the responder takes the overlay away
    }

    // One finger in window points (y down): down, through the points, and up.
    void drag(const std::vector<CCPoint>& points, bool lift = true)
    {
        const int id = 0;
        float x = points[0].x, y = points[0].y;
        CCEGLViewProtocol* view = director->getOpenGLView();
        view->handleTouchesBegin(1, &id, &x, &y);
        for (size_t i = 1; i < points.size(); ++i) {
            x = points[i].x;
            y = points[i].y;
            view->handleTouchesMove(1, &id, &x, &y);
        }
        if (lift)
            view->handleTouchesEnd(1, &id, &x, &y);
    }

    // A swipe in scene directions (y up) from the middle of the window.
    void swipe(float dx, float dy) { drag({CCPoint(320, 480), CCPoint(320 + dx, 480 - dy)}); }

    void tap(float x, float y) { drag({CCPoint(x, 960 - y)}); }

    // A stage built in the scene with its tutorial started; false when there is no scene.
    bool startTutorialBattle()
    {
        writeStageMap(7, CCPoint(320, 100));
        setFightHeroes(2);
        if (!makeScene())
            return false;
        ItemLoots none;
        scene->replaceLevel(stageLevel(7, 5), 0, none);
        scene->startBattleGuide();
        return true;
    }

    int rights = 0, ups = 0, taps = 0;
};

// A swipe counts from 10 points on, by the sign of its taught component only; one touch
// decides once, so a wrong swipe needs a new touch.
TEST_F(GuideTest, SwipeOverlaysCountTheTaughtDirection)
{
    struct Case {
        float dx, dy;
        int rights, ups;
    };
    const Case cases[] = {
        {9, 0, 0, 0},    // short of the slide distance
        {10, 0, 1, 0},   {2, 10, 1, 1},  // mostly up but 2 to the right: both count
        {-20, 0, 0, 0},  {0, -15, 0, 0}, {-1, 12, 0, 1},
    };
    for (const Case& c : cases) {
        CCRefPtr<BattleGuideSlideRightControl> right(BattleGuideSlideRightControl::control());
        CCRefPtr<BattleGuideSlideUpControl> up(BattleGuideSlideUpControl::control());
        ASSERT_NE(right, nullptr);
        ASSERT_NE(up, nullptr);
        right->setResponder(this);
        up->setResponder(this);
        root->addChild(right.get());
        root->addChild(up.get());
        right->setTouchEnabled(true);
        up->setTouchEnabled(true);
        rights = ups = 0;
        swipe(c.dx, c.dy);
        EXPECT_EQ(rights, c.rights) << c.dx << ", " << c.dy;
        EXPECT_EQ(ups, c.ups) << c.dx << ", " << c.dy;
        right->removeFromParentAndCleanup(true);
        up->removeFromParentAndCleanup(true);
    }

    CCRefPtr<BattleGuideSlideRightControl> right(BattleGuideSlideRightControl::control());
    root->addChild(right.get());
    right->setTouchEnabled(true);
    right->setResponder(this);
    rights = 0;
    drag({CCPoint(320, 480), CCPoint(300, 480), CCPoint(360, 480)}, false);
    EXPECT_EQ(rights, 0) << "the leftward start decided this touch";
    EXPECT_FALSE(right->isTracking());
    drag({CCPoint(360, 480)}, true);
    swipe(30, 0);
    EXPECT_EQ(rights, 1) << "a new touch tries again";
    right->setResponder(nullptr);
    swipe(30, 0);
    EXPECT_EQ(rights, 1) << "without a responder the swipe only ends the tracking";
    right->removeFromParentAndCleanup(true);
}

// A tap anywhere on the blank menu's area finishes a tap overlay; outside it nothing.
TEST_F(GuideTest, TapOverlaysFinishOnTheirBlankMenu)
{
    CCRefPtr<BattleGuideEatXiangbingControl> overlay(BattleGuideEatXiangbingControl::control());
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->getBlankMenu(), nullptr);
    EXPECT_EQ(overlay->getMember("m_BlankMenu"), overlay->getBlankMenu());
    overlay->setResponder(this);
    root->addChild(overlay.get());
    tap(500, 500);
    EXPECT_EQ(taps, 0);
    tap(290, 190);  // the menu covers (100, 100) to (300, 200)
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(overlay->getParent(), nullptr);
}

// The tutorial battle: five overlays over the paused battle, each played move followed by
// the next overlay after its delay; the swipe layer stays off until the end.
TEST_F(GuideTest, SequenceTeachesFiveMovesInTurn)
{
    ASSERT_TRUE(startTutorialBattle());
    GameLayer* field = scene->getGameLayer();
    EXPECT_FALSE(scene->getPauseMenuItem()->isVisible());
    EXPECT_FALSE(scene->getSlideLayer()->isTouchEnabled());

    auto overlayAppears = [&](int limit) { return framesUntil([&] { return scene->getGuideOverlay() != nullptr; }, limit); };
    ASSERT_TRUE(overlayAppears(95));
    EXPECT_NE(dynamic_cast<BattleGuideSlideRightControl*>(scene->getGuideOverlay()), nullptr);
    EXPECT_TRUE(scene->isPaused());
    const float pausedAt = field->getElapsedTime();
    EXPECT_NEAR(pausedAt, 1.5f, 0.05f);
    swipe(0, 30);
    EXPECT_NE(scene->getGuideOverlay(), nullptr) << "an upward swipe does not teach the right one";
    swipe(30, 0);
    EXPECT_EQ(scene->getGuideOverlay(), nullptr);
    frames(2);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_FALSE(scene->getSlideLayer()->isTouchEnabled()) << "the player cannot steer yet";
    EXPECT_EQ(field->getPlayerTeam()->getDirect(), QUV_DIRECT_RIGHT) << "the taught swipe is played";

    ASSERT_TRUE(overlayAppears(65));
    EXPECT_NEAR(field->getElapsedTime() - pausedAt, 1.0f, 0.1f);
    swipe(0, 30);
    frames(2);
    EXPECT_EQ(field->getPlayerTeam()->getDirect(), QUV_DIRECT_UP);

    const char* taught[] = {"pick up", "collide", "item"};
    for (const char* lesson : taught) {
        ASSERT_TRUE(overlayAppears(125)) << lesson;
        EXPECT_TRUE(scene->isPaused());
        BattleGuideTapControl* overlay = dynamic_cast<BattleGuideTapControl*>(scene->getGuideOverlay());
        ASSERT_NE(overlay, nullptr) << lesson;
        overlay->onBlankMenuItem(nullptr);
        EXPECT_EQ(scene->getGuideOverlay(), nullptr);
        frames(2);
        EXPECT_FALSE(scene->isPaused()) << lesson;
    }
    EXPECT_EQ(flow->guideFinishes, 1);
    EXPECT_TRUE(scene->getControlMenu()->isTouchEnabled());
    frames(300);
    EXPECT_EQ(scene->getGuideOverlay(), nullptr);
    EXPECT_EQ(flow->guideFinishes, 1);
}

// A lesson due after the battle's outcome is decided shows without pausing the battle:
// the end plays on and reaches the flow, which pauses the scene.
TEST_F(GuideTest, ALessonAfterTheOutcomeDoesNotHoldTheEnd)
{
    ASSERT_TRUE(startTutorialBattle());
    frames(30);
    scene->levelDidComplete(false);
    ASSERT_TRUE(framesUntil([&] { return scene->getGuideOverlay() != nullptr; }, 95));
    EXPECT_FALSE(scene->isPaused());
    ASSERT_TRUE(framesUntil([&] { return !flow->completions.empty(); }, 300)) << "the end waited on the lesson";
    EXPECT_TRUE(scene->isPaused());
}

} // namespace
