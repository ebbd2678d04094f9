/*
 * Tests of the menu: where it sits and how it registers with the touch dispatcher, which item a
 * new touch selects, how a tracked touch moves the selection and activates on lift, and what
 * happens when the selected item is removed or the menu loses its registration. The last tests
 * drive a running menu of image items end to end through injected mouse events, and check that
 * opacity and colour reach the drawn images. Most tests use items from MenuTestSupport.h that
 * append "selected", "unselected" and "activated" lines to the fixture's shared log. The
 * expectations compare that log. Touches go either straight to the menu's ccTouch methods or
 * through the event pump.
 */
#include <functional>

#include "MenuTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "touch_dispatcher/CCTouchHandler.h"

using namespace cc;
using namespace menutest;

namespace {

// The menu's origin is the window centre (320, 480) in design points.
const float kCentreX = 320;
// This is half of the 640 x 960 design. A point given in menu space, such as (0, 100), is
// therefore (320, 580) in design points.
const float kCentreY = 480;

TEST_F(MenuTest, MenuIsAWindowLayerWithItsOriginAtTheCentre) {
    LoggedItem* a = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
    LoggedItem* b = LoggedItem::create("B", &log, receiver.get(), CCPoint(0, 100));
    LoggedItem* c = LoggedItem::create("C", &log, receiver.get(), CCPoint(0, 200));
    CCMenu* menu = CCMenu::create(a, b, c, NULL);
    EXPECT_TRUE(menu->getPosition().equals(CCPoint(kCentreX, kCentreY)));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(menu->getContentSize().equals(CCSize(640, 960)));
    // Z orders follow the order of the arguments, not the items' positions.
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(b->getZOrder(), 1);
    EXPECT_EQ(c->getZOrder(), 2);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
    // An empty argument list and a null array each still give a menu.
    EXPECT_EQ(CCMenu::create()->getChildrenCount(), 0u);
    EXPECT_NE(CCMenu::createWithArray(nullptr), nullptr);

    // Registered while running: one touch at a time, swallowing, before layers.
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(menu), nullptr);
    // The dispatcher holds a targeted handler for the menu only once it is on a running scene.
    stage(menu);
    auto* handler = dynamic_cast<CCTargetedTouchHandler*>(director->getTouchDispatcher()->findHandler(menu));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), kCCMenuHandlerPriority);
    EXPECT_TRUE(handler->isSwallowsTouches());
    // Removal from the parent unregisters the handler, so a detached menu gets no more touches.
    menu->removeFromParent();
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(menu), nullptr);
}

// Which item a touch that begins at a point selects, if any.
TEST_F(MenuTest, TouchesBeginOnlyOnVisibleEnabledItems) {
    LoggedItem* first = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
    // Items are 100 x 50 by default. A spans x from -50 to 50 and B from -40 to 60, so they
    // overlap from -40 to 50. Past 50 only B is hit, and past 60 nothing is.
    LoggedItem* overlapping = LoggedItem::create("B", &log, receiver.get(), CCPoint(10, 0));
    LoggedItem* hidden = LoggedItem::create("C", &log, receiver.get(), CCPoint(200, 0));
    LoggedItem* disabled = LoggedItem::create("D", &log, receiver.get(), CCPoint(-200, 0));
    // The hidden and disabled items lie 200 points out, so no case can hit them by accident.
    hidden->setVisible(false);
    disabled->setEnabled(false);
    CCMenu* menu = CCMenu::create(first, overlapping, hidden, disabled, NULL);
    // The holder lets one case hide the menu from above. Nothing here is staged, so touches are
    // fed to ccTouchBegan by hand.
    CCNode* holder = CCNode::create();
    holder->addChild(menu);

    struct Case {
        const char* name;
        CCPoint at;  // in the menu's space
        const char* selects;
        std::function<void()> before;
    };
    // Edges count as inside: x = 50 is A's right edge and y = 25 is half of A's 50-point height.
    const Case cases[] = {
        {"overlap goes to the item added first", {0, 0}, "A", [] {}},
        {"right edge of A", {50, 0}, "A", [] {}},
        {"top edge of A", {0, 25}, "A", [] {}},
        {"only B past A's right edge", {55, 0}, "B", [] {}},
        {"beyond both", {61, 0}, nullptr, [] {}},
        {"invisible item", {200, 0}, nullptr, [] {}},
        {"disabled item", {-200, 0}, nullptr, [] {}},
        {"invisible menu", {0, 0}, nullptr, [&] { menu->setVisible(false); }},
        {"invisible ancestor", {0, 0}, nullptr, [&] { holder->setVisible(false); }},
        {"disabled menu", {0, 0}, nullptr, [&] { menu->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's before step changes state that lasts, so every case starts from a visible,
        // enabled menu and holder.
        menu->setVisible(true);
        menu->setEnabled(true);
        holder->setVisible(true);
        c.before();
        log.clear();
        // Adding the centre turns a menu-space offset into design points. touchAt then flips y for
        // the window.
        auto touch = touchAt(kCentreX + c.at.x, kCentreY + c.at.y);
        const bool claimed = menu->ccTouchBegan(touch.get(), nullptr);
        // A touch is claimed exactly when some item is selected.
        EXPECT_EQ(claimed, c.selects != nullptr);
        EXPECT_EQ(log, c.selects ? Log{std::string(c.selects) + " selected"} : Log{});
        // This lets go of the selected item. Without it, the next case's touch would arrive while
        // this one is still tracked, and a second touch is refused.
        if (claimed)
            menu->ccTouchCancelled(touch.get(), nullptr);
    }
}

TEST_F(MenuTest, TrackingFollowsTheFingerAndActivatesOnceOnLift) {
    LoggedItem* a = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
    LoggedItem* b = LoggedItem::create("B", &log, receiver.get(), CCPoint(0, 100));
    CCMenu* menu = CCMenu::create(a, b, NULL);
    // offAll is 300 points up, above B's top edge at 125, so it lies on no item.
    const CCPoint onA(kCentreX, kCentreY), onB(kCentreX, kCentreY + 100), offAll(kCentreX, kCentreY + 300);

    auto touch = touchAt(onA.x, onA.y);
    ASSERT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
    // A second finger is not claimed while one is tracked.
    EXPECT_FALSE(menu->ccTouchBegan(touchAt(onB.x, onB.y, 1).get(), nullptr));
    // 10 points is within A's 50-point half width, so A stays selected and nothing is logged.
    moveTo(touch.get(), onA.x + 10, onA.y);  // still on A: nothing changes
    menu->ccTouchMoved(touch.get(), nullptr);
    moveTo(touch.get(), offAll.x, offAll.y);
    menu->ccTouchMoved(touch.get(), nullptr);
    moveTo(touch.get(), onB.x, onB.y);
    menu->ccTouchMoved(touch.get(), nullptr);
    // Disabling the menu does not stop the touch it tracks.
    menu->setEnabled(false);
    // Ending on B unselects it and then calls its target. This happens even though the menu is now
    // disabled.
    menu->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(log, (Log{"A selected", "A unselected", "B selected", "B unselected", "B activated"}));
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    // The menu is enabled again so the later parts can begin touches.
    menu->setEnabled(true);

    // Lifted off every item: nothing is activated.
    log.clear();
    touch = touchAt(onA.x, onA.y);
    menu->ccTouchBegan(touch.get(), nullptr);
    moveTo(touch.get(), offAll.x, offAll.y);
    menu->ccTouchMoved(touch.get(), nullptr);
    // A's unselect was already logged on the move off it. The end adds no activation.
    menu->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(log, (Log{"A selected", "A unselected"}));

    // Cancelled: let go without activation.
    log.clear();
    touch = touchAt(onA.x, onA.y);
    menu->ccTouchBegan(touch.get(), nullptr);
    // Cancelling unselects A without calling its target.
    menu->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_EQ(log, (Log{"A selected", "A unselected"}));
}

TEST_F(MenuTest, SelectedItemRemovedDuringTrackingIsForgotten) {
    const struct {
        const char* name;
        std::function<void(CCMenu*, CCMenuItem*)> remove;
    } removals[] = {
        {"removeChild", [](CCMenu* m, CCMenuItem* item) { m->removeChild(item, true); }},
        {"removeFromParent", [](CCMenu*, CCMenuItem* item) { item->removeFromParent(); }},
        {"removeChildByTag", [](CCMenu* m, CCMenuItem*) { m->removeChildByTag(7); }},
        {"removeAllChildren", [](CCMenu* m, CCMenuItem*) { m->removeAllChildren(); }},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.name);
        LoggedItem* a = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
        a->setTag(7);
        // The ref pointer keeps the menu alive through the pool pop below. The autoreleased item
        // is then held only by the menu, until it is removed.
        auto menu = CCRefPtr<CCMenu>(CCMenu::create(a, NULL));
        auto touch = touchAt(kCentreX, kCentreY);
        ASSERT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
        r.remove(menu.get(), a);
        // Draining the autorelease pool releases the removed item. The move and end below
        // therefore show that the menu still touches nothing of it.
        CCPoolManager::sharedPoolManager()->pop();  // the item is gone for good
        log.clear();
        menu->ccTouchMoved(touch.get(), nullptr);
        menu->ccTouchEnded(touch.get(), nullptr);
        // Neither an unselect nor an activation is logged for the removed item.
        EXPECT_EQ(log, Log{});
    }
}

// Each way the dispatcher forgets the touch a menu tracks lets the pressed item go, so
// the menu takes a new touch afterwards instead of waiting for an end that never comes.
TEST_F(MenuTest, LosingItsRegistrationLetsThePressedItemGo) {
    const struct {
        const char* name;
        // lose breaks the registration and regain restores it. The new-priority regain is empty
        // because the handler is found again right after the change.
        std::function<void(CCScene*, CCMenu*)> lose, regain;
    } cases[] = {
        {"leaving the stage", [](CCScene* s, CCMenu*) { s->onExit(); }, [](CCScene* s, CCMenu*) { s->onEnter(); }},
        {"touches switched off", [](CCScene*, CCMenu* m) { m->setTouchEnabled(false); },
         [](CCScene*, CCMenu* m) { m->setTouchEnabled(true); }},
        {"a new priority", [](CCScene*, CCMenu* m) { m->setTouchPriority(-200); }, [](CCScene*, CCMenu*) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedItem* a = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
        CCMenu* menu = CCMenu::create(a, NULL);
        stage(menu);
        auto touch = touchAt(kCentreX, kCentreY);
        ASSERT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
        c.lose(scene.get(), menu);
        // The item is let go and the state reset with no end or cancel delivered.
        EXPECT_FALSE(a->isSelected());
        EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
        c.regain(scene.get(), menu);
        EXPECT_NE(director->getTouchDispatcher()->findHandler(menu), nullptr);
        // The same touch is claimed again, so the menu is not stuck waiting for an end.
        EXPECT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
        menu->ccTouchCancelled(touch.get(), nullptr);
        // The scene outlives each case, so every case starts a fresh menu and removes it
        // afterwards.
        menu->removeFromParent();
    }
}

// Records the names (user objects) of the items that call it.
struct Presses : CCObject {
    std::vector<std::string> names;
    void pressed(CCObject* sender) {
        // makeItem gives every item a CCString user object holding its name.
        names.push_back(static_cast<CCString*>(static_cast<CCNode*>(sender)->getUserObject())->getCString());
    }
};

// Injected mouse events go through the host, the surface, the GL view and the touch
// dispatcher to a running menu of image items.
TEST_F(MenuTest, ImageItemsAnswerInjectedTouchesEndToEnd) {
    // adopt takes over the reference that new returns.
    auto presses = CCRefPtr<Presses>::adopt(new Presses());
    auto makeItem = [&](const char* name, CCPoint position) {
        CCMenuItemImage* item = CCMenuItemImage::create();
        // Frame 0 is red for the normal image and frame 1 green for the selected one. The colour
        // read at an item's centre tells which image is shown.
        item->setNormalSpriteFrame(colourFrame(0));
        item->setSelectedSpriteFrame(colourFrame(1));
        item->setTarget(presses.get(), menu_selector(Presses::pressed));
        item->setPosition(position);
        item->setUserObject(CCString::create(name));
        return item;
    };
    // Item centres in window pixels (y down): A at (320, 380), B at (320, 580).
    CCMenuItemImage* a = makeItem("A", CCPoint(0, 100));
    // B at menu (0, -100) is design (320, 380), which is window (320, 580) after the y flip.
    CCMenuItemImage* b = makeItem("B", CCPoint(0, -100));
    stage(CCMenu::create(a, b, NULL));

    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 380);
    events().pump();
    EXPECT_TRUE(a->isSelected());
    draw();
    // readPixel takes GL coordinates (y up), so (320, 580) is A's centre, now showing its green
    // selected frame.
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(320, 580), testsupport::Pixel{0, 255, 0, 255}));

    pushMouse(SDL_MOUSEMOTION, 500, 380);  // dragged out
    events().pump();
    EXPECT_FALSE(a->isSelected());
    draw();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(320, 580), testsupport::Pixel{255, 0, 0, 255}));

    // Window (322, 582) is design (322, 378), two points from B's centre.
    pushMouse(SDL_MOUSEMOTION, 322, 582);  // onto B
    events().pump();
    EXPECT_TRUE(b->isSelected());
    pushMouse(SDL_MOUSEBUTTONUP, 322, 582);
    events().pump();
    EXPECT_EQ(presses->names, (std::vector<std::string>{"B"}));
    EXPECT_FALSE(b->isSelected());

    // The down and up are queued before one pump and are delivered in order, pressing A.
    pushMouse(SDL_MOUSEBUTTONDOWN, 318, 378);
    pushMouse(SDL_MOUSEBUTTONUP, 318, 378);
    events().pump();
    EXPECT_EQ(presses->names, (std::vector<std::string>{"B", "A"}));

    // A touch on no item is not claimed and goes on to the layers below; one on an
    // item is swallowed.
    auto below = CCRefPtr<glviewtest::TouchRecorder>::adopt(new glviewtest::TouchRecorder());
    // This recorder sits at priority 0. The menu's handler comes before it, as checked in the
    // first test.
    director->getTouchDispatcher()->addTargetedDelegate(below.get(), 0, true);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushMouse(SDL_MOUSEBUTTONUP, 100, 100);
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 380);
    pushMouse(SDL_MOUSEBUTTONUP, 320, 380);
    events().pump();
    // Only the touch at (100, 100) misses every item, so it alone reaches the recorder, as touch
    // 0.
    EXPECT_EQ(below->log, (std::vector<std::string>{"began 0", "ended 0"}));
    director->getTouchDispatcher()->removeDelegate(below.get());
}

// The menu's colour and opacity reach the images of its items.
TEST_F(MenuTest, MenuOpacityCascadesToItemImages) {
    CCMenuItemImage* item = CCMenuItemImage::create();
    // Frame 3 is white, so the drawn colour is the menu's tint alone.
    item->setNormalSpriteFrame(colourFrame(3));
    CCMenu* menu = CCMenu::create(item, NULL);
    stage(menu);
    menu->setOpacity(128);
    menu->setColor(ccc3(255, 0, 0));
    auto* image = dynamic_cast<CCRGBAProtocol*>(item->getNormalImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDisplayedOpacity(), 128);
    draw();
    const testsupport::Pixel p = testsupport::readPixel(320, 480);
    // White tinted red at opacity 128 and drawn over the black clear gives red near 128 and no
    // green or blue.
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
}

} // namespace
