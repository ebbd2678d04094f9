#include <algorithm>

#include "GLViewTestSupport.h"

using namespace cc;
using namespace glviewtest;

namespace {

using Log = std::vector<std::string>;

using TouchPath = GLViewTest;

// A click in window pixels reaches the delegate in the design space of each policy,
// after the window has been resized under the policy.
TEST_F(TouchPath, ClickArrivesInDesignUnitsUnderEveryPolicy)
{
    struct Case {
        const char* name;
        int width, height;
        ResolutionPolicy policy;
        CCSize design;  // after the policy
        CCRect viewport;
        int px, py;
        CCPoint gl;
    };
    const Case cases[] = {
        {"taller, show all", 640, 1136, kResolutionShowAll, {640, 960}, {0, 88, 640, 960}, 100, 188, {100, 860}},
        {"wider, show all", 768, 1024, kResolutionShowAll, {640, 960}, {42.667f, 0, 682.667f, 1024}, 300, 200,
         {241.25f, 772.5f}},
        {"fixed height", 768, 1024, kResolutionFixedHeight, {720, 960}, {0, 0, 768, 1024}, 300, 200,
         {281.25f, 772.5f}},
        {"fixed width", 768, 1024, kResolutionFixedWidth, {640, 854}, {0, -0.4f, 768, 1024.8f}, 300, 200,
         {250, 687}},
        {"no border", 640, 1136, kResolutionNoBorder, {640, 960}, {-58.667f, 0, 757.333f, 1136}, 100, 188,
         {134.085f, 801.127f}},
        {"exact fit", 640, 1136, kResolutionExactFit, {640, 960}, {0, 0, 640, 1136}, 100, 188, {100, 801.127f}},
    };
    TouchRecorder& touches = recordTouches();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(640, 960);
        view->setDesignResolutionSize(640, 960, c.policy);
        resizeWindow(c.width, c.height);

        EXPECT_TRUE(view->getFrameSize().equals(CCSize(c.width, c.height)));
        EXPECT_TRUE(view->getDesignResolutionSize().equals(c.design));
        EXPECT_TRUE(director->getWinSize().equals(c.design));
        const CCRect& vp = view->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);

        touches.log.clear();
        touches.locations.clear();
        pushMouse(SDL_MOUSEBUTTONDOWN, c.px, c.py);
        pushMouse(SDL_MOUSEBUTTONUP, c.px, c.py);
        events().pump();
        EXPECT_EQ(touches.log, (Log{"began 0", "ended 0"}));
        for (const CCPoint& p : touches.locations) {
            EXPECT_NEAR(p.x, c.gl.x, 1e-2);
            EXPECT_NEAR(p.y, c.gl.y, 1e-2);
        }
    }
}

TEST_F(TouchPath, FingersKeepTheirSlotsInEventOrder)
{
    TouchRecorder& touches = recordTouches();
    pushFinger(SDL_FINGERDOWN, 10, 100, 100);
    pushFinger(SDL_FINGERDOWN, 11, 200, 200);
    pushFinger(SDL_FINGERMOTION, 10, 110, 120);
    pushFinger(SDL_FINGERUP, 11, 210, 220);
    pushFinger(SDL_FINGERDOWN, 12, 300, 300);  // the lowest free slot: 1 again
    pushFinger(SDL_FINGERUP, 10, 120, 140);
    pushFinger(SDL_FINGERUP, 12, 300, 300);
    events().pump();
    EXPECT_EQ(touches.log, (Log{"began 0", "began 1", "moved 0", "ended 1", "began 1", "ended 0", "ended 1"}));
    ASSERT_EQ(touches.locations.size(), 7u);
    // Each end carries the finger's final position (design 640 x 960 at scale 1: y flips).
    EXPECT_NEAR(touches.locations[3].x, 210, 1e-2);
    EXPECT_NEAR(touches.locations[3].y, 740, 1e-2);
    EXPECT_NEAR(touches.locations[5].x, 120, 1e-2);
    EXPECT_NEAR(touches.locations[5].y, 820, 1e-2);
}

TEST_F(TouchPath, SixthFingerIsIgnoredUntilOneLifts)
{
    TouchRecorder& touches = recordTouches();
    for (int finger = 0; finger < 6; ++finger)
        pushFinger(SDL_FINGERDOWN, 100 + finger, 50.0f * finger, 100);
    events().pump();
    EXPECT_EQ(touches.log, (Log{"began 0", "began 1", "began 2", "began 3", "began 4"}));

    // The sixth finger's moves and lift find no slot.
    touches.log.clear();
    pushFinger(SDL_FINGERMOTION, 105, 60, 60);
    pushFinger(SDL_FINGERUP, 105, 60, 60);
    pushFinger(SDL_FINGERUP, 102, 100, 100);
    pushFinger(SDL_FINGERDOWN, 106, 400, 400);
    pushFinger(SDL_FINGERMOTION, 106, 410, 410);
    events().pump();
    EXPECT_EQ(touches.log, (Log{"ended 2", "began 2", "moved 2"}));

    touches.log.clear();
    for (int finger : {100, 101, 103, 104, 106})
        pushFinger(SDL_FINGERUP, finger, 0, 0);
    events().pump();
    EXPECT_EQ(touches.log, (Log{"ended 0", "ended 1", "ended 3", "ended 4", "ended 2"}));
}

TEST_F(TouchPath, LosingTheFocusCancelsEveryFingerAndFreesTheSlots)
{
    TouchRecorder& touches = recordTouches();
    pushFinger(SDL_FINGERDOWN, 1, 10, 10);
    pushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushMouse(SDL_MOUSEBUTTONDOWN, 30, 30);
    events().pump();
    // Both fingers go in one cancelled set, served in the set's order.
    ASSERT_EQ(touches.log.size(), 5u);
    std::sort(touches.log.begin() + 2, touches.log.begin() + 4);
    EXPECT_EQ(touches.log, (Log{"began 0", "began 1", "cancelled 0", "cancelled 1", "began 0"}));
}

// Platform text field of an edit box shown over the surface.
class FakeTextField : public EAGLSubview {
public:
    bool isCustomTextField() const override { return true; }
    bool isFirstResponder() const override { return firstResponder; }
    void resignFirstResponder() override
    {
        firstResponder = false;
        ++resigned;
    }
    bool firstResponder = true;
    int resigned = 0;
};

// A tap while the keyboard is up ends the typing and still lands, whole, though the
// keyboard is told gone only later; a finger from before the keyboard is cancelled.
TEST_F(TouchPath, WhileTheKeyboardIsUpATapClosesTheTextFieldAndStillLands)
{
    TouchRecorder& touches = recordTouches();
    FakeTextField other;
    other.firstResponder = false;
    FakeTextField field;
    surface->addSubview(&other);
    surface->addSubview(&field);

    // A finger that is down when the keyboard comes up.
    pushFinger(SDL_FINGERDOWN, 7, 100, 100);
    events().pump();
    view->setIMEKeyboardState(true);
    events().pump();  // the keyboard's notices
    ASSERT_TRUE(surface->isKeyboardShown());

    pushMouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    pushMouse(SDL_MOUSEMOTION, 310, 310);
    pushMouse(SDL_MOUSEBUTTONUP, 310, 310);
    pushFinger(SDL_FINGERMOTION, 7, 120, 120);
    pushFinger(SDL_FINGERUP, 7, 120, 120);
    events().pump();
    EXPECT_EQ(field.resigned, 1);
    EXPECT_EQ(other.resigned, 0);
    EXPECT_EQ(touches.log, (Log{"began 0", "began 1", "moved 1", "ended 1", "cancelled 0"}));

    view->setIMEKeyboardState(false);
    events().pump();
    ASSERT_FALSE(surface->isKeyboardShown());
    touches.log.clear();
    pushFinger(SDL_FINGERDOWN, 7, 100, 100);
    pushFinger(SDL_FINGERUP, 7, 100, 100);
    events().pump();
    EXPECT_EQ(touches.log, (Log{"began 0", "ended 0"}));

    surface->removeSubview(&field);
    surface->removeSubview(&other);
}

// Direct calls of the slot table, as a platform view makes them.
TEST_F(TouchPath, SlotTableSkipsRepeatsAndUnknownIds)
{
    TouchRecorder& touches = recordTouches();
    const int ids[] = {40, 40, 41};
    const float xs[] = {10, 20, 30};
    const float ys[] = {10, 20, 30};
    view->handleTouchesBegin(3, ids, xs, ys);  // the repeated id has begun already
    // A set hands out its touches in address order, which the allocator decides.
    std::sort(touches.log.begin(), touches.log.end());
    EXPECT_EQ(touches.log, (Log{"began 0", "began 1"}));

    const int unknown[] = {99};
    touches.log.clear();
    view->handleTouchesMove(1, unknown, xs, ys);
    EXPECT_TRUE(touches.log.empty());
    EXPECT_FALSE(CCEGLViewProtocol::isTouchDown(99));

    const int both[] = {41, 40};
    view->handleTouchesCancel(2, both, xs, ys);
    std::sort(touches.log.begin(), touches.log.end());
    EXPECT_EQ(touches.log, (Log{"cancelled 0", "cancelled 1"}));
    EXPECT_FALSE(CCEGLViewProtocol::isTouchDown(40));
    EXPECT_FALSE(CCEGLViewProtocol::isTouchDown(41));
}

} // namespace
