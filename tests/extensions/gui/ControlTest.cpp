/*
 * Drives the control extension's base control, button and slider through their public calls and
 * scripted touches, and checks which events reach the handlers. A Listener appends "<name>
 * <event>" strings to the fixture's shared Log. ControlTest makes listeners bound to that log and
 * registers them for a mask of events. ButtonTest and SliderTest build a staged control whose
 * watcher listens to every event. Touches are made at design points with touchAt and moveTo and
 * passed straight to the ccTouch methods, so the dispatcher matters only where a test looks up the
 * registered handler; each log is compared as an exact sequence, so order counts.
 */
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCControlSlider.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GuiTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelTTF.h"
#include "touch_dispatcher/CCTouchHandler.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;

namespace {

// Maps a single event bit to a short word for the log; a mask with several bits, or any bit
// outside the nine cases, yields "?".
const char* eventName(unsigned int event)
{
    switch (event) {
    case kCCControlEventTouchDown: return "down";
    case kCCControlEventTouchDragInside: return "drag-inside";
    case kCCControlEventTouchDragOutside: return "drag-outside";
    case kCCControlEventTouchDragEnter: return "drag-enter";
    case kCCControlEventTouchDragExit: return "drag-exit";
    case kCCControlEventTouchUpInside: return "up-inside";
    case kCCControlEventTouchUpOutside: return "up-outside";
    case kCCControlEventTouchCancel: return "cancel";
    case kCCControlEventValueChanged: return "value-changed";
    }
    return "?";
}

// Writes "<name> <event>" for each handler call.
class Listener : public CCObject {
public:
    Listener(const char* name, Log* log) : m_name(name), m_log(log) {}
    void handle(CCObject* sender, unsigned int event)
    {
        (void)sender;
        m_log->push_back(m_name + " " + eventName(event));
    }
    // Tags its entries with "other", so the removal test can tell which of the target's two
    // actions ran.
    void other(CCObject* sender, unsigned int event)
    {
        (void)sender;
        m_log->push_back(m_name + " other " + eventName(event));
    }

private:
    std::string m_name;
    Log* m_log;
};

// The nine low bits, one per event that eventName names; this is listen's default mask.
constexpr unsigned int kAllEvents = 0x1FF;

class ControlTest : public GuiTest {
protected:
    // adopt takes over the new listener's first reference, so it lives as long as the returned
    // pointer; AFreedTargetIsNeverCalled shows that registering it with a control does not keep it
    // alive.
    CCRefPtr<Listener> listener(const char* name) { return CCRefPtr<Listener>::adopt(new Listener(name, &log)); }
    // One call with several bits adds an invocation to each of those events' lists, as the first
    // test's counts of 2 and 1 show.
    void listen(CCControl* control, Listener* who, unsigned int events = kAllEvents)
    {
        control->addTargetWithActionForControlEvents(who, cccontrol_selector(Listener::handle), events);
    }
    // Shared by every listener the fixture makes; tests clear it between phases.
    Log log;
};

// ---- the base ----

TEST_F(ControlTest, HandlersRunPerEventInBitOrderThenRegistrationOrder)
{
    CCControl* control = CCControl::create();
    auto a = listener("a");
    auto b = listener("b");
    listen(control, a.get(), kCCControlEventTouchDown | kCCControlEventTouchUpInside);  // mask 33: two handlers
    listen(control, b.get(), kCCControlEventTouchDown);
    EXPECT_EQ(control->dispatchListforControlEvent(kCCControlEventTouchDown)->count(), 2u);
    EXPECT_EQ(control->dispatchListforControlEvent(kCCControlEventTouchUpInside)->count(), 1u);

    // The mask names up-inside first, yet dispatch walks bits from low to high: down (bit 0, value
    // 1) goes to a and then b in registration order, then up-inside (bit 5, value 32) goes to a.
    control->sendActionsForControlEvents(kCCControlEventTouchUpInside | kCCControlEventTouchDown);
    EXPECT_EQ(log, (Log{"a down", "b down", "a up-inside"}));

    // Bits above the ninth event name nothing.
    log.clear();
    // Bit 9 lies outside kAllEvents; sending every bit but those nine logs nothing, so even this
    // registration is never reached.
    control->addTargetWithActionForControlEvents(a.get(), cccontrol_selector(Listener::handle), 1u << 9);
    control->sendActionsForControlEvents(~0u & ~kAllEvents);
    EXPECT_TRUE(log.empty());

    // An invocation without an action does nothing.
    CCInvocation::create(a.get(), NULL, kCCControlEventTouchDown)->invoke(control);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, RemovingHandlersMatchesWhatIsGiven)
{
    CCControl* control = CCControl::create();
    auto a = listener("a");
    auto b = listener("b");
    const unsigned int down = kCCControlEventTouchDown;
    listen(control, a.get(), down);
    // a is added twice with handle and once with other, so removing handle must drop both handle
    // entries and keep the other one.
    listen(control, a.get(), down);
    control->addTargetWithActionForControlEvents(a.get(), cccontrol_selector(Listener::other), down);
    listen(control, b.get(), down);

    // The same target several times in a row: all of them go, for that action only.
    control->removeTargetWithActionForControlEvents(a.get(), cccontrol_selector(Listener::handle), down);
    // b keeps its place after the removals before it.
    control->sendActionsForControlEvents(down);
    EXPECT_EQ(log, (Log{"a other down", "b down"}));

    // A target without an action: every handler of that target.
    log.clear();
    control->removeTargetWithActionForControlEvents(a.get(), NULL, down);
    control->sendActionsForControlEvents(down);
    EXPECT_EQ(log, (Log{"b down"}));

    // Neither: the event's whole list.
    control->removeTargetWithActionForControlEvents(NULL, NULL, down);
    // The event's list can still be fetched after being emptied; it has a count of zero.
    EXPECT_EQ(control->dispatchListforControlEvent(down)->count(), 0u);
}

TEST_F(ControlTest, AFreedTargetIsNeverCalled)
{
    CCControl* control = CCControl::create();
    auto kept = listener("kept");
    listen(control, kept.get(), kCCControlEventValueChanged);
    {
        // gone is freed at the end of this block, while its invocation stays in the list at index
        // 1.
        auto gone = listener("gone");
        listen(control, gone.get(), kCCControlEventValueChanged);
    }
    CCInvocation* stale = static_cast<CCInvocation*>(
        control->dispatchListforControlEvent(kCCControlEventValueChanged)->objectAtIndex(1));
    // Once its target is freed, the invocation's target reads back as null, and dispatch skips it,
    // so only kept logs.
    EXPECT_EQ(stale->getTarget(), nullptr);
    control->sendActionsForControlEvents(kCCControlEventValueChanged);
    EXPECT_EQ(log, (Log{"kept value-changed"}));
}

// A handler that removes the control from its parent and drops the test's hold on it.
class Remover : public CCObject {
public:
    // A reference to the control, so the handler can drop what becomes the last outside hold on it
    // in the middle of a dispatch.
    CCRefPtr<CCControl> held;
    int calls = 0;
    // Only the first call detaches the control; the second registration still runs and is counted.
    void handle(CCObject*, unsigned int)
    {
        ++calls;
        if (held) {
            held->removeFromParent();
            held = nullptr;
        }
    }
};

TEST_F(ControlTest, AHandlerMayRemoveTheControlItCameFrom)
{
    auto remover = CCRefPtr<Remover>::adopt(new Remover());
    CCNode* parent = CCNode::create();
    CCControl* control = CCControl::create();
    parent->addChild(control);
    // reset adds the remover's own hold on the control, next to the one the parent has.
    remover->held.reset(control);
    control->addTargetWithActionForControlEvents(remover.get(), cccontrol_selector(Remover::handle),
                                                 kCCControlEventTouchDown);
    control->addTargetWithActionForControlEvents(remover.get(), cccontrol_selector(Remover::handle),
                                                 kCCControlEventTouchDown);
    CCPoolManager::sharedPoolManager()->pop();  // only the parent and the remover hold it now
    // Two registrations for down: the second call happens only if the control and its list outlive
    // the first.
    control->sendActionsForControlEvents(kCCControlEventTouchDown);
    EXPECT_EQ(remover->calls, 2);  // the control lived through its own dispatch
}

TEST_F(ControlTest, StatesFollowEnablingAndTheControlRegistersAtPriorityOne)
{
    CCControl* control = CCControl::create();
    EXPECT_EQ(control->getState(), kCCControlStateNormal);
    EXPECT_EQ(control->getTouchPriority(), 1);
    // Highlighted is set before disabling, so the next check shows that disabled wins in getState.
    control->setHighlighted(true);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), kCCControlStateDisabled);
    control->setEnabled(true);
    // getState reads normal after re-enabling, although setHighlighted(true) came earlier.
    EXPECT_EQ(control->getState(), kCCControlStateNormal);
    control->setSelected(true);
    EXPECT_EQ(control->getState(), kCCControlStateNormal);  // selecting never sets state 8
    EXPECT_TRUE(control->isSelected());

    // Registering with the touch dispatcher needs both touch enabled and a running scene, which
    // stage provides.
    control->setTouchEnabled(true);
    stage(control);
    // dynamic_cast yields null if the handler is not a targeted one; the ASSERT stops the test
    // before its priority and swallowing are read.
    auto* handler = dynamic_cast<CCTargetedTouchHandler*>(director->getTouchDispatcher()->findHandler(control));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 1);
    EXPECT_TRUE(handler->isSwallowsTouches());
}

// ---- the button ----

class ButtonTest : public ControlTest {
protected:
    // A 100 x 40 button at (320, 480) with a label of its own; zoom off unless asked.
    CCControlButton* makeButton(bool zoom = false)
    {
        // create sizes the button to its label; setPreferredSize then forces 100 x 40, as the
        // first button test checks.
        CCControlButton* button = CCControlButton::create("OK", "Arial", 20);
        button->setPreferredSize(CCSize(100, 40));
        button->setZoomOnTouchDown(zoom);
        button->setPosition(CCPoint(320, 480));
        // The watcher is registered for every event before staging, so it sees each touch phase.
        listen(button, watcher.get());
        stage(button);
        return button;
    }
    // Built as the fixture is constructed; log belongs to the base class, so it already exists
    // when this initialiser runs.
    CCRefPtr<Listener> watcher = listener("b");
};

TEST_F(ButtonTest, ScriptedTouchesGiveTheEventLog)
{
    CCControlButton* button = makeButton();
    EXPECT_TRUE(button->getContentSize().equals(CCSize(100, 40)));

    auto touch = touchAt(320, 480);
    ASSERT_TRUE(button->ccTouchBegan(touch.get(), nullptr));
    EXPECT_EQ(button->getState(), kCCControlStateHighlighted);
    // A 10-point move stays inside and gives drag-inside.
    moveTo(touch.get(), 330, 485);
    button->ccTouchMoved(touch.get(), nullptr);
    // x 500 is 180 right of the centre, past the 50-point half width, so the move gives drag-exit
    // and the highlight goes off.
    moveTo(touch.get(), 500, 485);  // out
    button->ccTouchMoved(touch.get(), nullptr);
    EXPECT_FALSE(button->isHighlighted());
    moveTo(touch.get(), 520, 485);
    button->ccTouchMoved(touch.get(), nullptr);
    // Each move while outside gives drag-outside, even one that does not change the position, as
    // this second call shows.
    button->ccTouchMoved(touch.get(), nullptr);
    moveTo(touch.get(), 320, 480);  // back in
    // Coming back inside gives drag-enter, and ending there gives up-inside.
    button->ccTouchMoved(touch.get(), nullptr);
    button->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(log, (Log{"b down", "b drag-inside", "b drag-exit", "b drag-outside", "b drag-outside", "b drag-enter",
                        "b up-inside"}));
    EXPECT_EQ(button->getState(), kCCControlStateNormal);
    EXPECT_FALSE(button->isPushed());

    log.clear();
    touch = touchAt(320, 480);
    button->ccTouchBegan(touch.get(), nullptr);
    // Ending below the button reports up-outside rather than up-inside.
    moveTo(touch.get(), 320, 100);
    button->ccTouchEnded(touch.get(), nullptr);
    touch = touchAt(320, 480);
    button->ccTouchBegan(touch.get(), nullptr);
    // A cancel gives cancel and no up event.
    button->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_EQ(log, (Log{"b down", "b up-outside", "b down", "b cancel"}));
}

TEST_F(ButtonTest, TouchesThatMayNotBeginAreRefused)
{
    CCControlButton* button = makeButton();
    // Each case changes one thing before a touch at its point and undoes it afterwards, so later
    // cases start from a touchable button; the last case leaves the button under a hidden holder.
    struct Case {
        const char* name;
        CCPoint at;
        std::function<void()> before;
        std::function<void()> after;
    };
    CCNode* holder = CCNode::create();
    const Case cases[] = {
        {"outside", {420, 480}, [] {}, [] {}},
        {"disabled", {320, 480}, [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"hidden", {320, 480}, [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"hidden ancestor", {320, 480},
         [&] {
             // retain and release bracket the move, so the button is not freed when the scene lets
             // go of it.
             button->retain();
             button->removeFromParent();
             holder->addChild(button);
             button->release();
             stage(holder);
             // Only the holder is hidden and the button itself stays visible, so the refusal must
             // come from its ancestors.
             holder->setVisible(false);
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_FALSE(button->ccTouchBegan(touchAt(c.at.x, c.at.y).get(), nullptr));
        c.after();
    }
    // Refused touches send no event, not even down.
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, DisablingDuringATouchEndsInStateNormal)
{
    CCControlButton* button = makeButton();
    auto touch = touchAt(320, 480);
    ASSERT_TRUE(button->ccTouchBegan(touch.get(), nullptr));
    // Disabling in the middle of a touch shows the disabled state at once.
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), kCCControlStateDisabled);
    button->ccTouchMoved(touch.get(), nullptr);  // disabled: only un-highlights
    EXPECT_FALSE(button->isHighlighted());
    button->ccTouchEnded(touch.get(), nullptr);
    // Ending the touch brings the state back to normal even though the button was disabled, and
    // up-inside is still sent.
    EXPECT_EQ(button->getState(), kCCControlStateNormal);
    EXPECT_EQ(log, (Log{"b down", "b up-inside"}));
}

TEST_F(ButtonTest, PressingZoomsToOnePointOneInAFewFrames)
{
    CCControlButton* button = makeButton(true);
    auto touch = touchAt(320, 480);
    ASSERT_TRUE(button->ccTouchBegan(touch.get(), nullptr));
    tick(0);  // the action's first step starts it
    tick(0.025f);
    // Halfway through the 0.05 s zoom from 1.0 to 1.1, the scale is 1.05.
    EXPECT_NEAR(button->getScaleX(), 1.05f, 1e-4);
    tick(0.025f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.1f);
    button->ccTouchEnded(touch.get(), nullptr);
    // Releasing zooms back to 1.0 over the same 0.05 s.
    tick(0);
    tick(0.05f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);

    // A selected button does not zoom up.
    button->setSelected(true);
    touch = touchAt(320, 480);
    ASSERT_TRUE(button->ccTouchBegan(touch.get(), nullptr));
    // The zoom action still starts while the button is selected, but it keeps the scale at 1.0.
    EXPECT_NE(button->getActionByTag(CCControlButton::kZoomActionTag), nullptr);
    tick(0);
    tick(0.05f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, TitlesColoursAndBackgroundsFallBackToTheNormalState)
{
    CCControlButton* button = CCControlButton::create("Go", "Arial", 20);
    button->setTitleColorForState(ccc3(255, 0, 0), kCCControlStateNormal);
    // No title was set for highlighted or disabled, so both fall back to the normal title.
    EXPECT_STREQ(button->getTitleForState(kCCControlStateHighlighted)->getCString(), "Go");
    EXPECT_STREQ(button->getTitleForState(kCCControlStateDisabled)->getCString(), "Go");
    EXPECT_TRUE(ccc3BEqual(button->getTitleColorForState(kCCControlStateDisabled), ccc3(255, 0, 0)));
    // The very same sprite object comes back for disabled as for normal.
    EXPECT_EQ(button->getBackgroundSpriteForState(kCCControlStateDisabled),
              button->getBackgroundSpriteForState(kCCControlStateNormal));

    button->setTitleForState(CCString::create("Wait"), kCCControlStateDisabled);
    button->setEnabled(false);
    // A disabled title of its own beats the fallback, while the colour still falls back to
    // normal's red, as the label shows.
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "Wait");
    auto* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Wait");
    EXPECT_TRUE(ccc3BEqual(label->getColor(), ccc3(255, 0, 0)));

    // A font for one state makes that state's label; its getters read it back.
    button->setTitleTTFForState("Arial", kCCControlStateHighlighted);
    button->setTitleTTFSizeForState(30, kCCControlStateHighlighted);
    EXPECT_STREQ(button->getTitleTTFForState(kCCControlStateHighlighted), "Arial");
    EXPECT_FLOAT_EQ(button->getTitleTTFSizeForState(kCCControlStateHighlighted), 30);
    // A font set for highlighted gives that state a label separate from normal's.
    EXPECT_NE(button->getTitleLabelForState(kCCControlStateHighlighted),
              button->getTitleLabelForState(kCCControlStateNormal));
    EXPECT_STREQ(button->getTitleBMFontForState(kCCControlStateNormal), "");

    // Without a title table there is an empty title.
    CCControlButton bare;
    EXPECT_STREQ(bare.getTitleForState(kCCControlStateNormal)->getCString(), "");
}

TEST_F(ButtonTest, TheBackgroundFitsTheTitleOrThePreferredSize)
{
    CCControlButton* button = CCControlButton::create("Title", "Arial", 20);
    // The label's bounding box, so the expected sizes below follow whatever size the font renders.
    const CCSize title = button->getTitleLabel()->boundingBox().size;
    ASSERT_GT(title.width, 0);
    CCScale9Sprite* background = button->getBackgroundSprite();
    // (0, 0): the title plus 8 points left and right and 2 points top and bottom.
    EXPECT_TRUE(background->getContentSize().equals(CCSize(title.width + 16, title.height + 4)));
    EXPECT_TRUE(button->getContentSize().equals(CCSize(title.width + 16, title.height + 4)));

    button->setPreferredSize(CCSize(100, 0));
    // A preferred width of 100 with a height of 0 keeps the width as given and takes the title's
    // own height, without the 4-point padding.
    EXPECT_TRUE(background->getContentSize().equals(CCSize(100, title.height)));
    button->setMargins(20, 10);
    button->setPreferredSize(CCSizeZero);
    // Margins of 20 and 10 per side add 40 and 20 once the preferred size is zero again.
    EXPECT_TRUE(background->getContentSize().equals(CCSize(title.width + 40, title.height + 20)));

    // Label and background sit at the centre.
    EXPECT_TRUE(background->getPosition().equals(CCPoint(button->getContentSize().width / 2,
                                                         button->getContentSize().height / 2)));
}

// ---- the slider ----

class SliderTest : public ControlTest {
protected:
    // A 200 x 20 background and progress bar with a 20 x 30 thumb, its left end at x = 100.
    CCControlSlider* makeSlider()
    {
        // The background and progress bar are 200 x 20 and the thumb is a red 20 x 30; the thumb's
        // height gives the content height of 30 that the first slider test checks.
        CCControlSlider* slider = CCControlSlider::create(plainSprite(200, 20), plainSprite(200, 20),
                                                          plainSprite(20, 30, {255, 0, 0, 255}));
        // A zero anchor makes (100, 400) the bottom-left corner, so the track runs from x 100 to
        // 300.
        slider->setAnchorPoint(CCPointZero);
        slider->setPosition(CCPoint(100, 400));
        listen(slider, watcher.get());
        stage(slider);
        // Drops whatever building and staging logged, so each test starts from an empty log.
        log.clear();
        return slider;
    }
    CCRefPtr<Listener> watcher = listener("s");
};

TEST_F(SliderTest, TheAllowedRangeStartsEmptyAndTheRangeSettersWidenIt)
{
    CCControlSlider* slider = makeSlider();
    EXPECT_TRUE(slider->getContentSize().equals(CCSize(200, 30)));
    // Design (250, 415) is 150 points into the slider, at the middle of its 30-point height.
    auto touch = touchAt(250, 415);
    ASSERT_TRUE(slider->ccTouchBegan(touch.get(), nullptr));
    EXPECT_FLOAT_EQ(slider->getValue(), 0);  // allowed range 0..0
    slider->ccTouchEnded(touch.get(), nullptr);

    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    log.clear();
    touch = touchAt(250, 415);  // x 150 of 200
    ASSERT_TRUE(slider->ccTouchBegan(touch.get(), nullptr));
    // 150 of 200 across the 0..10 range gives 7.5.
    EXPECT_FLOAT_EQ(slider->getValue(), 7.5f);
    // The thumb is tinted grey while pressed and turns white again on release.
    EXPECT_TRUE(ccc3BEqual(slider->getThumbSprite()->getColor(), ccc3(166, 166, 166)));
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 150);
    // The progress bar's texture rect is cut at the thumb's x, 150 of 200.
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 150);
    moveTo(touch.get(), 500, 300);  // far right and below: clamped to the end
    slider->ccTouchMoved(touch.get(), nullptr);
    EXPECT_FLOAT_EQ(slider->getValue(), 10);
    slider->ccTouchEnded(touch.get(), nullptr);
    EXPECT_TRUE(ccc3BEqual(slider->getThumbSprite()->getColor(), ccWHITE));
    EXPECT_FALSE(slider->isSelected());
    // One value-changed each for begin, move and end; the range setters' events were cleared
    // before.
    EXPECT_EQ(log, (Log{"s value-changed", "s value-changed", "s value-changed"}));

    // The allowed range bounds touches only.
    slider->setMaximumAllowedValue(5);
    // x 190 of 200 would give 9.5, but the allowed maximum caps it at 5.
    touch = touchAt(290, 415);
    slider->ccTouchBegan(touch.get(), nullptr);
    EXPECT_FLOAT_EQ(slider->getValue(), 5);
    // setValue ignores the allowed range and keeps 9.
    slider->setValue(9);
    EXPECT_FLOAT_EQ(slider->getValue(), 9);
}

TEST_F(SliderTest, RangeSettersKeepMinimumBelowMaximum)
{
    CCControlSlider* slider = makeSlider();
    // Raising the minimum to 5, above the maximum of 0, pushes the maximum to 6 and the value up
    // to 5.
    slider->setMinimumValue(5);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 6);
    EXPECT_FLOAT_EQ(slider->getValue(), 5);
    // Lowering the maximum to 2, below the minimum of 5, pulls the minimum to 1 and the value down
    // to 2.
    slider->setMaximumValue(2);
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 1);
    EXPECT_FLOAT_EQ(slider->getValue(), 2);
    slider->setValue(2);  // reports also when nothing changes
    // Each of the three calls logged one value-changed, setValue(2) included although the value
    // was already 2.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SliderTest, TouchesAreTakenBesideTheEndsAndACancelLeavesTheThumbPressed)
{
    CCControlSlider* slider = makeSlider();
    slider->setMaximumValue(1);
    // Half a thumb's width beyond either end still counts.
    EXPECT_TRUE(slider->isTouchInside(touchAt(92, 415).get()));
    EXPECT_TRUE(slider->isTouchInside(touchAt(308, 415).get()));
    EXPECT_FALSE(slider->isTouchInside(touchAt(88, 415).get()));

    auto touch = touchAt(200, 415);
    ASSERT_TRUE(slider->ccTouchBegan(touch.get(), nullptr));
    // A cancel does not release the thumb: it stays selected and grey.
    slider->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_TRUE(slider->isSelected());
    EXPECT_TRUE(ccc3BEqual(slider->getThumbSprite()->getColor(), ccc3(166, 166, 166)));

    slider->setEnabled(false);
    // Disabling sets the thumb's opacity to 128 and refuses new touches; enabling restores 255.
    EXPECT_EQ(slider->getThumbSprite()->getOpacity(), 128);
    EXPECT_FALSE(slider->ccTouchBegan(touchAt(200, 415).get(), nullptr));
    slider->setEnabled(true);
    EXPECT_EQ(slider->getThumbSprite()->getOpacity(), 255);
}

} // namespace
