/*
 * Checks how CCLayer and its colour and gradient subclasses behave: when a layer registers with
 * the director's touch dispatcher, accelerometer and keypad, how it hands input to a script
 * engine, and what colour layers draw into the test window. Every layer is made through the
 * fixture, and layers put into the running state go through enter(), which keeps a reference so
 * TearDown can exit any still running. Registration is checked by finding the layer's handler in
 * the dispatcher's arrays; drawing is checked by reading window pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CCDirector.h"
#include "DrawTest.h"
#include "cocoa/CCArray.h"
#include "host/Accelerometer.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "platform/CCAccelerometer.h"
#include "script_support/CCScriptSupport.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"

using namespace cc;
using testsupport::nearPixel;
using testsupport::Pixel;
using testsupport::readPixel;

namespace {

class LayerTest : public testsupport::DrawTest {
protected:
    // Layers left running are exited before the draw fixture tears down, since onExit is what
    // removes a layer's handlers from the shared dispatchers (the touch cases check this);
    // otherwise one test's registrations would be seen by the next.
    void TearDown() override {
        for (auto& layer : running)
            if (layer->isRunning())
                layer->onExit();
        running.clear();
        DrawTest::TearDown();
    }

    // The CCRefPtr holds its own reference, so the layer outlives the autorelease pool being
    // popped, as the keypad test does.
    template <class T = CCLayer>
    CCRefPtr<T> make() {
        return CCRefPtr<T>(T::create());
    }
    // onEnter is the point where an enabled layer registers; the reference in running lets
    // TearDown exit it later.
    void enter(CCLayer* layer) {
        layer->onEnter();
        running.emplace_back(layer);
    }
    static CCTouchDispatcher* touches() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
    static CCAccelerometer* accelerometer() { return CCDirector::sharedDirector()->getAccelerometer(); }
    // Returns the delegate's position in a handler array, or -1 if it has none; positions are
    // compared to check the order handlers are served in.
    static int indexOf(CCArray* handlers, CCTouchDelegate* delegate) {
        for (unsigned int i = 0; i < handlers->count(); ++i)
            if (static_cast<CCTouchHandler*>(handlers->objectAtIndex(i))->getDelegate() == delegate)
                return int(i);
        return -1;
    }

    std::vector<CCRefPtr<CCLayer>> running;
};

// How a running layer with touches enabled is registered.
TEST_F(LayerTest, TouchRegistrationFollowsModeAndScriptHandler) {
    // targeted expects a CCTargetedTouchHandler (one touch per call) rather than a standard
    // handler for touch sets; swallows is checked only for targeted handlers.
    struct Case {
        const char* name;
        std::function<void(CCLayer*)> setup;
        bool targeted;
        int priority;
        bool swallows;
    };
    // The script handler's second argument chooses touch sets and outranks setTouchMode, as the
    // last case shows; its third and fourth give priority and swallowing for a one-touch handler,
    // while a set handler ends up at priority 0.
    const Case cases[] = {
        {"all at once ignores the priority",
         [](CCLayer* l) { l->setTouchPriority(-200); }, false, 0, false},
        {"one by one swallows at the priority",
         [](CCLayer* l) {
             l->setTouchMode(kCCTouchesOneByOne);
             l->setTouchPriority(-200);
         },
         true, -200, true},
        {"a script handler for one touch chooses priority and swallowing",
         [](CCLayer* l) { l->registerScriptTouchHandler(1, false, 5, false); }, true, 5, false},
        {"a script handler for many touches registers for sets",
         [](CCLayer* l) {
             l->setTouchMode(kCCTouchesOneByOne);
             l->registerScriptTouchHandler(1, true, 5, true);
         },
         false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = make();
        c.setup(layer.get());
        layer->setTouchEnabled(true);
        // Enabling a layer that is not running only stores the flag.
        EXPECT_EQ(touches()->findHandler(layer.get()), nullptr);  // not running yet
        enter(layer.get());
        CCTouchHandler* handler = touches()->findHandler(layer.get());
        ASSERT_NE(handler, nullptr);
        auto* targeted = dynamic_cast<CCTargetedTouchHandler*>(handler);
        EXPECT_EQ(targeted != nullptr, c.targeted);
        EXPECT_EQ(handler->getPriority(), c.priority);
        if (targeted) {
            EXPECT_EQ(targeted->isSwallowsTouches(), c.swallows);
        }
        // Leaving the running state removes the handler again.
        layer->onExit();
        EXPECT_EQ(touches()->findHandler(layer.get()), nullptr);
    }
}

// A layer registers before its children enter; among equal priorities the later
// registration is served first, so the layers inside are asked first.
TEST_F(LayerTest, ALayerRegistersBeforeTheLayersInsideIt) {
    auto outer = make();
    auto inner = make();
    for (CCLayer* layer : {outer.get(), inner.get()}) {
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
    }
    // The child is added before entering, so outer's onEnter also enters inner.
    outer->addChild(inner.get());
    enter(outer.get());
    CCArray* handlers = touches()->getTargetedHandlers();
    ASSERT_GE(indexOf(handlers, inner.get()), 0);
    // Both use the default priority; inner at the lower index is served first, and outer sitting
    // exactly one after it means the two registered back to back.
    EXPECT_EQ(indexOf(handlers, outer.get()), indexOf(handlers, inner.get()) + 1);

    // Switching off while running takes effect at once.
    inner->setTouchEnabled(false);
    EXPECT_EQ(touches()->findHandler(inner.get()), nullptr);
    // A default one-by-one layer claims what reaches it.
    EXPECT_TRUE(outer->ccTouchBegan(nullptr, nullptr));
}

TEST_F(LayerTest, PriorityAndModeChangesReRegisterOnlyEnabledRunningLayers) {
    auto layer = make();
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchPriority(3);  // not running: only stored
    EXPECT_EQ(layer->getTouchPriority(), 3);
    layer->setTouchEnabled(true);
    enter(layer.get());
    // Setting the same priority again keeps the very same handler object, so an unchanged value
    // does not re-register.
    CCTouchHandler* before = touches()->findHandler(layer.get());
    layer->setTouchPriority(3);
    EXPECT_EQ(touches()->findHandler(layer.get()), before);
    // A new priority replaces the handler with one at -7.
    layer->setTouchPriority(-7);
    ASSERT_NE(touches()->findHandler(layer.get()), nullptr);
    EXPECT_EQ(touches()->findHandler(layer.get())->getPriority(), -7);
    // Switching mode moves the layer from the targeted array to the standard one.
    layer->setTouchMode(kCCTouchesAllAtOnce);
    EXPECT_EQ(dynamic_cast<CCTargetedTouchHandler*>(touches()->findHandler(layer.get())), nullptr);
    EXPECT_EQ(indexOf(touches()->getStandardHandlers(), layer.get()) >= 0, true);

    // Disabled, a change of priority registers nothing.
    layer->setTouchEnabled(false);
    layer->setTouchPriority(9);
    EXPECT_EQ(touches()->findHandler(layer.get()), nullptr);
}

TEST_F(LayerTest, AccelerometerGoesToTheLastRunningLayerAndStaysWithIt) {
    // The platform interval is global state; it is saved here and restored at the end so later
    // tests see the usual value.
    const double interval = host::Accelerometer::updateInterval();
    auto first = make();
    auto second = make();
    // Enabled but not running: nothing is registered yet.
    first->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer()->getDelegate(), nullptr);
    enter(first.get());
    EXPECT_EQ(accelerometer()->getDelegate(), first.get());

    // The interval reaches the platform only from a running, enabled layer.
    host::Accelerometer::setUpdateInterval(0.5);
    // second is neither running nor enabled, so the platform value stays at 0.5.
    second->setAccelerometerInterval(0.1);
    EXPECT_EQ(host::Accelerometer::updateInterval(), 0.5);
    first->setAccelerometerInterval(0.25);
    EXPECT_EQ(host::Accelerometer::updateInterval(), 0.25);

    // The accelerometer holds one delegate, so the later enabled, running layer replaces the
    // first.
    enter(second.get());
    second->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer()->getDelegate(), second.get());
    // The first layer leaving does not cut the second one off.
    first->onExit();
    EXPECT_EQ(accelerometer()->getDelegate(), second.get());
    second->setAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer()->getDelegate(), nullptr);
    host::Accelerometer::setUpdateInterval(interval);
}

TEST_F(LayerTest, KeypadRegistrationLastsWhileTheLayerRuns) {
    auto layer = make();
    layer->setKeypadEnabled(true);
    // Draining the pool first removes the pending autorelease from create, so retainCount counts
    // only held references.
    CCPoolManager::sharedPoolManager()->pop();
    const unsigned int alone = layer->retainCount();
    enter(layer.get());
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(layer->retainCount(), alone + 2);  // the test's list and the keypad handler
    layer->onExit();
    // Leaving drops the keypad handler's reference; the running list's remains.
    EXPECT_EQ(layer->retainCount(), alone + 1);
    layer->onEnter();
    layer->setKeypadEnabled(false);
    // Disabling while running releases the handler's reference too; the pool is drained before
    // counting so any release routed through it has taken effect.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(layer->retainCount(), alone + 1);
}

// Global because record is static and the engine object is handed to the manager; events go into
// one list with offsets that keep the kinds apart: touch kinds as they are, touch-set kinds plus
// 10, acceleration 20, keypad kinds plus 30.
std::vector<int> g_scriptEvents;

// Records what a script engine would be handed.
class ScriptRecorder : public CCScriptEngineProtocol {
public:
    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject*) override {}
    void removeScriptHandler(int) override {}
    int executeNodeEvent(CCNode*, int) override { return 0; }
    int executeMenuItemEvent(CCMenuItem*) override { return 0; }
    int executeNotificationEvent(CCNotificationCenter*, const char*) override { return 0; }
    int executeLayerTouchEvent(CCLayer*, int kind, CCTouch*) override { return record(kind); }
    int executeLayerTouchesEvent(CCLayer*, int kind, CCSet*) override { return record(10 + kind); }
    int executeAccelerometerEvent(CCLayer*, CCAcceleration*) override { return record(20); }
    int executeLayerKeypadEvent(CCLayer*, int kind) override { return record(30 + kind); }

private:
    // The 0 returned is the engine's answer; ccTouchBegan turns it into false.
    static int record(int event) {
        g_scriptEvents.push_back(event);
        return 0;
    }
};

TEST_F(LayerTest, LayersOfAScriptEngineHandOverTheirInput) {
    g_scriptEvents.clear();
    CCScriptEngineManager::sharedManager()->setScriptEngine(new ScriptRecorder());
    {
        auto layer = make();
        EXPECT_FALSE(layer->ccTouchBegan(nullptr, nullptr));  // the engine answered 0
        layer->ccTouchMoved(nullptr, nullptr);
        layer->ccTouchesEnded(nullptr, nullptr);
        layer->didAccelerate(nullptr);
        layer->keyBackClicked();  // no keypad handler: nothing
        layer->keyMenuClicked();
    }
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    // No keypad entries appear, matching the comment above keyBackClicked.
    EXPECT_EQ(g_scriptEvents, (std::vector<int>{CCTOUCHBEGAN, CCTOUCHMOVED, 10 + CCTOUCHENDED, 20}));
}

// ---- colour layers ----

TEST_F(LayerTest, ColourLayersStartTransparentOrInTheirColourOverTheWindow) {
    // A default colour layer covers the 640 by 960 window, is transparent black, blends by source
    // alpha and ignores its anchor point for positioning.
    auto clear = make<CCLayerColor>();
    EXPECT_TRUE(clear->getContentSize().equals(CCSize(640, 960)));
    EXPECT_EQ(clear->getOpacity(), 0);
    EXPECT_TRUE(ccc3BEqual(clear->getColor(), ccc3(0, 0, 0)));
    EXPECT_EQ(clear->getBlendFunc().src, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(clear->getBlendFunc().dst, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(clear->isIgnoreAnchorPointForPosition());

    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, 128));
    EXPECT_EQ(dim->getOpacity(), 128);
    // Square colours are floats from 0 to 1: opacity 128 becomes 128/255.
    EXPECT_EQ(dim->getSquareColors()[3].a, 128 / 255.0f);

    dim->setContentSize(CCSize(100, 50));
    // Corner order is bottom-left, bottom-right, top-left, top-right.
    const ccVertex2F expected[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dim->getSquareVertices()[i].x, expected[i].x) << i;
        EXPECT_EQ(dim->getSquareVertices()[i].y, expected[i].y) << i;
    }
}

TEST_F(LayerTest, ColourLayerFillsItsRectangle) {
    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 0, 0, 255));
    layer->setContentSize(CCSize(100, 50));
    layer->setPosition(10, 20);
    // g_uNumberOfDraws is a global counter, so only the difference is checked.
    const unsigned int draws = g_uNumberOfDraws;
    layer->visit();
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);  // one draw call per layer
    // At (10, 20) with anchor ignored, 100 by 50 covers x 10 to 109 and y 20 to 69: (109, 69) is
    // the last pixel in, (111, 25) and (15, 71) lie just outside.
    EXPECT_TRUE(nearPixel(readPixel(15, 25), Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(nearPixel(readPixel(109, 69), Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(nearPixel(readPixel(111, 25), Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(nearPixel(readPixel(15, 71), Pixel{0, 0, 0, 0}));

    // Half its opacity over opaque blue: blended by its alpha.
    clear(0, 0, 1, 1);
    layer->setOpacity(128);
    layer->visit();
    // Alpha 128/255 is about 0.502: red 255 × 0.502 gives 128, blue 255 × 0.498 gives 127, and
    // alpha 0.502 × 0.502 + 1 × 0.498 is about 0.75, or 191.
    EXPECT_TRUE(nearPixel(readPixel(50, 40), Pixel{128, 0, 127, 191}, 2));
}

// A colour passed down by a parent changes what the layer draws.
TEST_F(LayerTest, ColourLayerDrawsWhatItsParentCascades) {
    // With cascading on, the parent's colour and opacity reach the child, while the parent draws
    // nothing itself.
    auto parent = make<CCLayerColor>();  // transparent and of no size: draws nothing itself
    parent->setContentSize(CCSize(0, 0));
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    CCLayerColor* child = CCLayerColor::create(ccc4(255, 255, 255, 255));
    child->setContentSize(CCSize(20, 20));
    parent->addChild(child);

    parent->setColor(ccc3(0, 255, 0));
    parent->visit();
    // The displayed colour is the child's white scaled by the parent's green.
    EXPECT_TRUE(ccc3BEqual(child->getDisplayedColor(), ccc3(0, 255, 0)));
    EXPECT_TRUE(nearPixel(readPixel(10, 10), Pixel{0, 255, 0, 255}));

    // Opacity 0 cascades down, so the child vanishes too.
    parent->setOpacity(0);
    clear();
    parent->visit();
    EXPECT_TRUE(nearPixel(readPixel(10, 10), Pixel{0, 0, 0, 0}));
}

TEST_F(LayerTest, GradientCornersFollowTheVector) {
    const float k = std::sqrt(2.0f);
    struct Case {
        const char* name;
        CCPoint vector;
        bool compressed;
        float bottom, top;  // weight of the start colour at the bottom and top edges
    };
    // Uncompressed, the downward vector gives (√2 − 1)/(2√2) ≈ 0.146 at the bottom and (√2 +
    // 1)/(2√2) ≈ 0.854 at the top; compressed, the edges reach 0 and 1; a zero vector leaves every
    // corner at the start colour.
    const Case cases[] = {
        {"down, compressed", {0, -1}, true, 0, 1},
        {"down, not compressed", {0, -1}, false, (k - 1) / (2 * k), (k + 1) / (2 * k)},
        {"up, compressed", {0, 1}, true, 1, 0},
        {"no direction", {0, 0}, true, 1, 1},
    };
    CCLayerGradient* gradient = CCLayerGradient::create();
    gradient->setStartColor(ccc3(255, 0, 0));
    gradient->setEndColor(ccc3(0, 0, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gradient->setCompressedInterpolation(c.compressed);
        gradient->setVector(c.vector);
        // Entries 0 and 1 are the bottom corners, 2 and 3 the top, in the vertex order shown
        // above.
        const ccColor4F* colours = gradient->getSquareColors();
        // Red is the start colour's channel: its value is the start weight.
        EXPECT_NEAR(colours[0].r, c.bottom, 1e-5);
        EXPECT_NEAR(colours[1].r, c.bottom, 1e-5);
        EXPECT_NEAR(colours[2].r, c.top, 1e-5);
        EXPECT_NEAR(colours[3].r, c.top, 1e-5);
        // Start and end weights always add to one, so blue is the rest.
        EXPECT_NEAR(colours[0].r + colours[0].b, 1, 1e-5);
    }
}

TEST_F(LayerTest, GradientDrawsFromStartAtTheTopToEndAtTheBottom) {
    CCLayerGradient* gradient = CCLayerGradient::create();
    // Defaults: pointing down, compressed, fully opaque.
    EXPECT_EQ(gradient->getVector().y, -1);
    EXPECT_TRUE(gradient->isCompressedInterpolation());
    EXPECT_EQ(gradient->getOpacity(), 255);
    gradient->setStartColor(ccc3(255, 0, 0));
    gradient->setEndColor(ccc3(0, 0, 255));
    gradient->setContentSize(CCSize(100, 256));
    gradient->visit();
    // Row 255 is the top of the 256-high layer and gets the start colour; row 128, about half way,
    // mixes to 128 red and 127 blue.
    EXPECT_TRUE(nearPixel(readPixel(50, 255), Pixel{255, 0, 0, 255}, 2));
    EXPECT_TRUE(nearPixel(readPixel(50, 128), Pixel{128, 0, 127, 255}, 2));
    EXPECT_TRUE(nearPixel(readPixel(50, 0), Pixel{0, 0, 255, 255}, 2));

    // A transparent start: the top lets the background through, the layer stays opaque.
    clear(0, 1, 0, 1);
    // The start opacity lives apart from the layer's own opacity, which stays 255.
    gradient->setStartOpacity(0);
    gradient->visit();
    EXPECT_EQ(gradient->getOpacity(), 255);
    EXPECT_TRUE(nearPixel(readPixel(50, 255), Pixel{0, 255, 0, 255}, 2));
    EXPECT_TRUE(nearPixel(readPixel(50, 0), Pixel{0, 0, 255, 255}, 2));
}

} // namespace
