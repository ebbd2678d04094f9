#include <cmath>

#include "GUI/CCScrollView/CCScrollView.h"
#include "GuiTestSupport.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "touch_dispatcher/CCTouchHandler.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;
using testsupport::Pixel;

namespace {

class ScrollLog : public CCScrollViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
    std::vector<CCPoint> offsets;
    int zooms = 0;
};

// A 200 x 200 view at (100, 100) onto 400 x 600 of content.
class ScrollViewTest : public GuiTest {
protected:
    CCScrollView* makeView(CCScrollViewDirection direction, CCSize content = CCSize(400, 600))
    {
        CCScrollView* view = CCScrollView::create(CCSize(200, 200));
        view->setPosition(CCPoint(100, 100));
        view->setDirection(direction);
        view->setContentSize(content);
        view->setDelegate(&delegate);
        stage(view);
        return view;
    }
    // A finger down at `from`, moved by each step in turn (design points).
    CCRefPtr<CCTouch> drag(CCScrollView* view, const std::vector<CCPoint>& steps, CCPoint from = CCPoint(200, 200))
    {
        auto touch = touchAt(from.x, from.y);
        EXPECT_TRUE(view->ccTouchBegan(touch.get(), nullptr));
        CCPoint at = from;
        for (const CCPoint& step : steps) {
            at = at + step;
            moveTo(touch.get(), at.x, at.y);
            view->ccTouchMoved(touch.get(), nullptr);
        }
        return touch;
    }
    ScrollLog delegate;
};

TEST_F(ScrollViewTest, ADragStartsPastSevenOneHundredSixtiethsOfAnInchThenFollowsTheFinger)
{
    // At 160 dots per inch and one pixel per point the threshold is 7 points.
    CCScrollView* view = makeView(kCCScrollViewDirectionVertical);
    auto touch = drag(view, {{0, -6.9f}});
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_TRUE(view->getContentOffset().equals(CCPointZero));

    moveTo(touch.get(), 200, 192);  // 8 points from the start: the drag starts, the content stays
    view->ccTouchMoved(touch.get(), nullptr);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_TRUE(view->getContentOffset().equals(CCPointZero));
    moveTo(touch.get(), 230, 170);  // then one to one, along the view's axis only
    view->ccTouchMoved(touch.get(), nullptr);
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, -22)));
    EXPECT_TRUE(view->getScrollDistance().equals(CCPoint(0, -22)));
    ASSERT_FALSE(delegate.offsets.empty());
    EXPECT_TRUE(delegate.offsets.back().equals(CCPoint(0, -22)));
    view->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_FALSE(view->isDragging());

    // A horizontal view ignores vertical movement, also for the threshold.
    CCScrollView* sideways = makeView(kCCScrollViewDirectionHorizontal);
    touch = drag(sideways, {{0, -50}, {3, -50}});
    EXPECT_FALSE(sideways->isTouchMoved());
    moveTo(touch.get(), 210, 100);
    sideways->ccTouchMoved(touch.get(), nullptr);
    EXPECT_TRUE(sideways->isTouchMoved());
    sideways->ccTouchEnded(touch.get(), nullptr);
}

TEST_F(ScrollViewTest, TheThresholdFollowsTheDensity)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionBoth);
    host::Device::setDisplayDPI(320);  // 14 points now
    auto touch = drag(view, {{6, -8}});  // 10 points
    EXPECT_FALSE(view->isTouchMoved());
    moveTo(touch.get(), 200 + 9, 200 - 12);  // 15 points
    view->ccTouchMoved(touch.get(), nullptr);
    EXPECT_TRUE(view->isTouchMoved());
    view->ccTouchEnded(touch.get(), nullptr);
}

TEST_F(ScrollViewTest, AFlingSlowsByFivePercentAFrameAndStopsAtOnePoint)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionVertical);
    view->setContentOffset(CCPoint(0, -100));
    auto touch = drag(view, {{0, -10}, {0, -5}});  // start, then a last step of 5 down
    EXPECT_NEAR(view->getContentOffset().y, -105, 1e-3);
    view->ccTouchEnded(touch.get(), nullptr);
    EXPECT_FALSE(view->isDragging());
    tick();  // a new timer's first tick only starts its clock

    float expected = -105;
    float speed = -5;
    int frames = 0;
    while (true) {
        tick();
        ++frames;
        expected += speed;
        speed *= 0.95f;
        ASSERT_NEAR(view->getContentOffset().y, expected, 1e-3) << "frame " << frames;
        if (std::fabs(speed) <= 1.0f)
            break;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 32);  // 5 x 0.95^32 is the first speed at or below 1
    tick();
    EXPECT_NEAR(view->getContentOffset().y, expected, 1e-3);  // stopped, and inside: no relocation
}

TEST_F(ScrollViewTest, ANonBouncingListAsWideAsItsViewStillFlings)
{
    // Its content sits on both side limits all along; only its length bounds the fling.
    CCScrollView* view = makeView(kCCScrollViewDirectionVertical, CCSize(200, 600));
    view->setBounceable(false);
    view->setContentOffset(CCPoint(0, -100));
    auto touch = drag(view, {{0, -10}, {0, -5}});
    view->ccTouchEnded(touch.get(), nullptr);
    tick();
    tick();
    tick();
    EXPECT_NEAR(view->getContentOffset().y, -105 - 5 - 4.75f, 1e-3);

    // Flung into its end, it stops there.
    view->setContentOffset(CCPoint(0, -390));
    touch = drag(view, {{0, -10}, {0, -8}});
    view->ccTouchEnded(touch.get(), nullptr);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(view->getContentOffset().y, -400);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, ContentPulledPastAnEdgeSpringsBackOverAFewFrames)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionVertical);
    // Bouncing lets the drag pull the content past its top without limit.
    auto touch = drag(view, {{0, 10}, {0, 100}, {0, 30}}, CCPoint(200, 110));
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, 130)));
    // A finger outside the view moves nothing.
    moveTo(touch.get(), 200, 320);
    view->ccTouchMoved(touch.get(), nullptr);
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, 130)));
    view->ccTouchEnded(touch.get(), nullptr);
    delegate.offsets.clear();

    // Already 20 % of the view (40 points) past the edge: the fling stops at once and
    // the content moves back over 0.15 seconds, reported every frame.
    tick();  // starts the fling's timer
    tick();
    EXPECT_NEAR(view->getContentOffset().y, 160, 1e-3);
    tick(0);  // the move's first step
    tick(0.075f);
    EXPECT_NEAR(view->getContentOffset().y, 80, 1e-3);
    tick(0.075f);
    EXPECT_NEAR(view->getContentOffset().y, 0, 1e-3);
    tick();
    EXPECT_NEAR(delegate.offsets.back().y, 0, 1e-3);
    EXPECT_GE(delegate.offsets.size(), 4u);
    const size_t reports = delegate.offsets.size();
    tick();
    EXPECT_EQ(delegate.offsets.size(), reports);  // the per-frame report ended with the move
}

TEST_F(ScrollViewTest, RelocationRestsSmallContentAtTheTopLeftAndNonBouncingViewsClamp)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionBoth, CCSize(100, 100));
    view->setContentOffset(CCPoint(-30, 50));
    view->relocateContainer(false);
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, 100)));

    view->setBounceable(false);
    view->setContentOffset(CCPoint(-30, -20));
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(100, 100)));  // narrower content: view - content
    view->setContentSize(CCSize(400, 600));
    view->setContentOffset(CCPoint(50, -900));
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, -400)));
    view->setContentOffset(CCPoint(-500, 50));
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(-200, 0)));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewPassAndClaimedOnesAreNotSwallowed)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionBoth);
    auto* handler = dynamic_cast<CCTargetedTouchHandler*>(director->getTouchDispatcher()->findHandler(view));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 0);
    EXPECT_FALSE(handler->isSwallowsTouches());

    EXPECT_FALSE(view->ccTouchBegan(touchAt(99, 200).get(), nullptr));
    EXPECT_FALSE(view->ccTouchBegan(touchAt(200, 301).get(), nullptr));
    view->setVisible(false);
    EXPECT_FALSE(view->ccTouchBegan(touchAt(200, 200).get(), nullptr));
    view->setVisible(true);

    // Disabling touches forgets the ones held.
    auto touch = touchAt(200, 200);
    ASSERT_TRUE(view->ccTouchBegan(touch.get(), nullptr));
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(view), nullptr);
}

TEST_F(ScrollViewTest, TwoFingersZoomOnlyWithinTheScaleRange)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionBoth);
    auto first = touchAt(150, 200, 0);
    auto second = touchAt(250, 200, 1);
    ASSERT_TRUE(view->ccTouchBegan(first.get(), nullptr));
    ASSERT_TRUE(view->ccTouchBegan(second.get(), nullptr));
    EXPECT_FALSE(view->isDragging());
    moveTo(second.get(), 350, 200);
    view->ccTouchMoved(second.get(), nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);  // 1.0 to 1.0 by default
    EXPECT_TRUE(view->getContentOffset().equals(CCPointZero));
    view->ccTouchEnded(first.get(), nullptr);
    view->ccTouchEnded(second.get(), nullptr);

    view->setMinScale(0.5f);
    view->setMaxScale(1.5f);
    const int zooms = delegate.zooms;
    first = touchAt(150, 200, 0);
    second = touchAt(250, 200, 1);
    view->ccTouchBegan(first.get(), nullptr);
    view->ccTouchBegan(second.get(), nullptr);
    // The pinch's midpoint, (200, 200), keeps its place in the content.
    const CCPoint before = view->getContainer()->convertToNodeSpace(CCPoint(200, 200));
    moveTo(first.get(), 100, 200);
    moveTo(second.get(), 300, 200);  // twice as far apart: 2, held at 1.5
    view->ccTouchMoved(second.get(), nullptr);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    EXPECT_EQ(delegate.zooms, zooms + 1);
    const CCPoint after = view->getContainer()->convertToWorldSpace(before);
    EXPECT_NEAR(after.x, 200, 1e-3);
    EXPECT_NEAR(after.y, 200, 1e-3);
    view->ccTouchCancelled(first.get(), nullptr);
    view->ccTouchCancelled(second.get(), nullptr);
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewAndToAnEnclosingClip)
{
    CCScrollView* view = makeView(kCCScrollViewDirectionBoth);
    CCLayerColor* fill = CCLayerColor::create(ccc4(0, 255, 0, 255));
    fill->setContentSize(CCSize(400, 600));
    view->addChild(fill);
    view->setContentOffset(CCPoint(-50, -50));
    draw();
    const Pixel green{0, 255, 0, 255};
    const Pixel none{0, 0, 0, 0};
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(100, 100), green));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(299, 299), green));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(99, 150), none));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(300, 150), none));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(150, 300), none));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // Inside another view, the inner one draws only where both show.
    CCScrollView* outer = CCScrollView::create(CCSize(150, 150));
    outer->setPosition(CCPoint(20, 20));
    view->retain();
    view->removeFromParent();
    view->setPosition(CCPoint(80, 80));  // at (100, 100) in the world
    outer->addChild(view);
    view->release();
    stage(outer);
    draw();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(169, 169), green));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(170, 150), none));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(150, 170), none));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

} // namespace
