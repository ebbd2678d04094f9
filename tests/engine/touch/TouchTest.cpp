#include <gtest/gtest.h>

#include "CCDirector.h"
#include "GLTest.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCEGLViewProtocol.h"
#include "platform/EGLViewObserver.h"
#include "touch_dispatcher/CCTouch.h"

namespace {

using cc::CCPoint;

// Gives the director a 640 x 960 design size without a platform surface.
class DesignOnlyView : public cc::CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class Touch : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The director hears of the design size only once it exists.
        cc::CCDirector::sharedDirector();
        view.setFrameSize(640, 960);
        view.setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
        cc::CCDirector::sharedDirector()->setProjection(cc::kCCDirectorProjection2D);
    }
    DesignOnlyView view;
};

void expectPoint(const CCPoint& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

TEST_F(Touch, KeepsStartPreviousAndCurrentPointsAndHandsThemOutInGLCoordinates)
{
    auto touch = cc::CCRefPtr<cc::CCTouch>::adopt(new cc::CCTouch());
    EXPECT_EQ(touch->getID(), 0);
    touch->setTouchInfo(3, 100, 200);
    EXPECT_EQ(touch->getID(), 3);
    expectPoint(touch->getLocation(), 100, 760);
    expectPoint(touch->getStartLocation(), 100, 760);
    // Just began: the previous point is the view's (0, 0), the top-left corner.
    expectPoint(touch->getPreviousLocation(), 0, 960);

    touch->setTouchInfo(3, 150, 300);
    touch->setTouchInfo(4, 160, 310);
    EXPECT_EQ(touch->getID(), 4);
    expectPoint(touch->getLocation(), 160, 650);
    expectPoint(touch->getPreviousLocation(), 150, 660);
    expectPoint(touch->getStartLocation(), 100, 760);
}

// The platform reaches the frame's owner only through the observer it declares: the
// view's design size and the touches' conversion go to whichever one is registered.
TEST_F(Touch, ViewAndTouchesReportToTheRegisteredObserver)
{
    struct Probe : cc::EGLViewObserver {
        cc::CCSize designSize;
        void viewDidChangeDesignResolution(const cc::CCSize& size) override { designSize = size; }
        void viewNeedsDisplay() override {}
        void frameDriverDidFire() override {}
        CCPoint convertToGL(const CCPoint& p) override { return CCPoint(p.x + 1, -p.y); }
    } probe;
    auto touch = cc::CCRefPtr<cc::CCTouch>::adopt(new cc::CCTouch());
    touch->setTouchInfo(0, 10, 20);

    cc::EGLViewObserver::setShared(&probe);
    view.setDesignResolutionSize(320, 480, cc::kResolutionExactFit);
    EXPECT_EQ(probe.designSize.width, 320);
    EXPECT_EQ(probe.designSize.height, 480);
    expectPoint(touch->getLocation(), 11, -20);

    cc::EGLViewObserver::setShared(nullptr);
    view.setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
    expectPoint(touch->getLocation(), 10, 20);

    cc::EGLViewObserver::setShared(cc::CCDirector::sharedDirector());
    EXPECT_EQ(cc::CCDirector::sharedDirector()->getWinSize().width, 640);  // it heard nothing meanwhile
}

} // namespace
