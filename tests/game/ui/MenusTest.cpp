/*
 * Tests menu behaviour on the running main scene: a zooming button that fires only after it grows
 * back, a button with a pressed face, a menu that keeps to the item first pressed, a menu asked
 * for touches after layout menus, and the placing of quality stars. SetUp loads the sheet of
 * button and star frames before the main scene runs, so every item and star built later finds its
 * frame by name. Every item targets the fixture's shared Presses, so each test reads the order of
 * firings from one list. stageMenu puts each menu at the origin, which makes item positions the
 * same as touch coordinates.
 */
#include "UITestSupport.h"
#include "menu_nodes/CCMenu.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchHandler.h"
#include "UI/LowHandlePriorityMenu.h"
#include "UI/MenuItemButton.h"
#include "UI/SingleTouchMenu.h"
#include "UI/SunMoonStarControl.h"
#include "WavFixtures.h"

using namespace cc;
using namespace uitest;

namespace {

struct Presses : CCObject {
    std::vector<std::string> names;
    // Tag 1 is logged as "A" and every other tag as "B", so tests compare short name lists instead
    // of sender pointers.
    void pressed(CCObject* sender) { names.push_back(static_cast<CCNode*>(sender)->getTag() == 1 ? "A" : "B"); }
};

class MenusTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // "up.png" is 40 by 40, so each item's hit box spans 20 points either side of its centre;
        // the star frames are 10 and 12 wide, the widths the star test expects.
        loadSheet("buttons.plist", {{"up.png", 40, 40, kRed}, {"down.png", 40, 40, kGreen},
                                    {"QUV_UI_Hero_Star.png", 10, 10}, {"QUV_UI_Hero_Upgrade_Star.png", 12, 12}});
        presses = CCRefPtr<Presses>::adopt(new Presses());
        runMainScene();
    }

    // A button centred at (x, y) of a menu placed at the origin, tag 1 named A, 2 B.
    template <class Item>
    Item* addItem(CCMenu* menu, int tag, float x, float y, bool withSelected = false)
    {
        // The normal image comes from the sheet, so this needs the frames that SetUp loaded.
        Item* item = Item::create();
        item->setNormalImage(CCSprite::createWithSpriteFrameName("up.png"));
        if (withSelected)
            item->setSelectedImage(CCSprite::createWithSpriteFrameName("down.png"));
        item->setTarget(presses.get(), menu_selector(Presses::pressed));
        item->setTag(tag);
        item->setPosition(CCPoint(x, y));
        menu->addChild(item);
        return item;
    }

    template <class Menu>
    Menu* stageMenu()
    {
        Menu* menu = Menu::create();
        menu->setPosition(CCPointZero);
        SceneManager::sharedManager()->getMainScene()->addChild(menu);
        return menu;
    }

    CCRefPtr<Presses> presses;
};

// Pressed, the button shrinks to 0.9 in 0.1 s; lifted, it grows back in 0.15 s and
// only then fires. Images are centred so it scales about its middle.
TEST_F(MenusTest, ZoomingButtonFiresWhenItHasGrownBack)
{
    CCMenu* menu = stageMenu<CCMenu>();
    MenuItemButton* button = addItem<MenuItemButton>(menu, 1, 100, 100);
    // A 40 by 40 image centred in a 40 by 40 item sits at (20, 20) with its anchor at its middle,
    // so any scaling happens about the button's centre.
    EXPECT_TRUE(button->getNormalImage()->getPosition().equals(CCPoint(20, 20)));
    EXPECT_TRUE(button->getNormalImage()->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));

    CCRefPtr<CCTouch> touch = touchDown(100, 100);
    // 0.2 s is past the 0.1 s shrink, so the scale has settled at 0.9.
    tick(0.2f);
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 0.9f);
    touchUp(touch.get());
    EXPECT_TRUE(presses->names.empty());
    // 0.1 s into the 0.15 s grow-back, nothing has fired yet; after the next 0.1 s (0.2 s in all)
    // it has.
    tick(0.1f);
    EXPECT_TRUE(presses->names.empty());
    tick(0.1f);
    EXPECT_EQ(presses->names, std::vector<std::string>{"A"});
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);

    // Slid off and lifted: shrinks, grows back, fires nothing.
    touch = touchDown(100, 100);
    tick(0.2f);
    // (300, 300) is far outside the 40-point box around (100, 100), so lifting there must not
    // fire.
    touchMove(touch.get(), 300, 300);
    touchUp(touch.get());
    tick(0.3f);
    EXPECT_EQ(presses->names, std::vector<std::string>{"A"});
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);

    // With zoom off it fires on lifting, without any zoom, and still sounds.
    write("QUV_Sound_Button.wav", fixtures::wavBytes(fixtures::WavHeader(), std::string(160, '\x10')));
    using PlatformAudio = ccaudio::platform::SimpleAudioEngine;
    const std::string sound = m_Folders->resources() + "QUV_Sound_Button.wav";
    // The sound is not buffered before the tap, so the later check shows that the press itself
    // loaded it.
    ASSERT_EQ(PlatformAudio::sharedEngine()->bufferManager()->bufferForFile(sound, false),
              ccaudio::platform::CDBufferManager::kCDNoBuffer);
    button->setShouldZoomWhenSelected(false);
    tap(100, 100);
    EXPECT_EQ(presses->names, (std::vector<std::string>{"A", "A"}));
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);
    EXPECT_NE(PlatformAudio::bufferManager()->bufferForFile(sound, false), ccaudio::platform::CDBufferManager::kCDNoBuffer);
    PlatformAudio::end();
}

// With a selected image, the normal one drops to 0.9 at once and the pressed face
// zooms; on release the pressed face is back at full size at once.
TEST_F(MenusTest, ButtonWithAPressedFaceZoomsThatFace)
{
    CCMenu* menu = stageMenu<CCMenu>();
    MenuItemButton* button = addItem<MenuItemButton>(menu, 1, 100, 100, true);
    CCRefPtr<CCTouch> touch = touchDown(100, 100);
    // With a selected image, the normal one snaps to 0.9 at the press instead of animating.
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 0.9f);
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    tick(0.2f);
    EXPECT_FLOAT_EQ(button->getSelectedImage()->getScale(), 0.9f);
    touchUp(touch.get());
    EXPECT_FLOAT_EQ(button->getSelectedImage()->getScale(), 1.0f);
    tick(0.3f);
    EXPECT_EQ(presses->names, std::vector<std::string>{"A"});

    // A button that left the stage shrunk comes back full size.
    touch = touchDown(100, 100);
    tick(0.2f);
    // The menu is taken off the stage while the button is still shrunk, then put back, to check
    // that re-entering restores full size.
    menu->removeFromParentAndCleanup(false);
    CCRefPtr<CCMenu> hold(menu);
    SceneManager::sharedManager()->getMainScene()->addChild(menu);
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);
}

TEST_F(MenusTest, SingleTouchMenuKeepsToTheItemPressedFirst)
{
    SingleTouchMenu* menu = stageMenu<SingleTouchMenu>();
    CCMenuItemImage* a = addItem<CCMenuItemImage>(menu, 1, 100, 100);
    CCMenuItemImage* b = addItem<CCMenuItemImage>(menu, 2, 200, 100);

    CCRefPtr<CCTouch> touch = touchDown(100, 100);
    EXPECT_TRUE(a->isSelected());
    // Sliding onto b deselects a, and b stays unselected because the touch began on a.
    touchMove(touch.get(), 200, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    touchUp(touch.get());
    EXPECT_TRUE(presses->names.empty());

    touch = touchDown(100, 100);
    touchMove(touch.get(), 200, 100);
    // (105, 95) is back inside a's 40-point box, so a is selected again and lifting there fires A.
    touchMove(touch.get(), 105, 95);
    EXPECT_TRUE(a->isSelected());
    touchUp(touch.get());
    EXPECT_EQ(presses->names, std::vector<std::string>{"A"});

    // Begun on no item, the touch selects nothing whatever it crosses.
    touch = touchDown(400, 400);
    touchMove(touch.get(), 200, 100);
    EXPECT_FALSE(b->isSelected());
    touchUp(touch.get());
    EXPECT_EQ(presses->names, std::vector<std::string>{"A"});

    // An ordinary menu follows the finger onto another item.
    CCMenu* plain = stageMenu<CCMenu>();
    addItem<CCMenuItemImage>(plain, 1, 100, 300);
    addItem<CCMenuItemImage>(plain, 2, 200, 300);
    touch = touchDown(100, 300);
    touchMove(touch.get(), 200, 300);
    touchUp(touch.get());
    EXPECT_EQ(presses->names, (std::vector<std::string>{"A", "B"}));
}

// Registered at 0, after layout menus (-128), so a layout menu over it takes the touch.
TEST_F(MenusTest, LowPriorityMenuIsAskedAfterLayoutMenus)
{
    LowHandlePriorityMenu* background = stageMenu<LowHandlePriorityMenu>();
    addItem<CCMenuItemImage>(background, 2, 100, 100);
    // The dispatcher's handler for the menu shows the priority it registered with and whether it
    // swallows touches.
    auto* handler = dynamic_cast<CCTargetedTouchHandler*>(director->getTouchDispatcher()->findHandler(background));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), 0);
    EXPECT_TRUE(handler->isSwallowsTouches());

    tap(100, 100);
    EXPECT_EQ(presses->names, std::vector<std::string>{"B"});
    // The ordinary menu added here over the same point is asked first, so the tap now reaches its
    // item A and not the background's B.
    CCMenu* front = stageMenu<CCMenu>();
    addItem<CCMenuItemImage>(front, 1, 100, 100);
    tap(100, 100);
    EXPECT_EQ(presses->names, (std::vector<std::string>{"B", "A"}));
}

TEST_F(MenusTest, StarsForAQualityAreCentredAndOverlap)
{
    SunMoonStarControl* stars = SunMoonStarControl::control();
    stars->setContentSize(CCSize(100, 20));
    const struct {
        int quality;
        bool upgrade;
        unsigned count;
    } cases[] = {{1, false, 2}, {3, false, 4}, {4, true, 5}, {0, true, 0}, {5, true, 0}, {999, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        stars->showQualityStar(c.quality, c.upgrade);
        ASSERT_EQ(stars->getChildrenCount(), c.count);
        const float width = c.upgrade ? 12.0f : 10.0f;
        for (unsigned i = 0; i < c.count; ++i) {
            auto* star = static_cast<CCSprite*>(stars->getChildren()->objectAtIndex(i));
            EXPECT_TRUE(star->isFrameDisplayed(frame(c.upgrade ? "QUV_UI_Hero_Upgrade_Star.png" : "QUV_UI_Hero_Star.png")));
            // Stars are spaced 0.8 of a width apart and centred on x = 50, half of the 100 content
            // width. For quality 3 at width 10 that gives 38, 46, 54 and 62, so neighbours overlap
            // by 2 points.
            EXPECT_FLOAT_EQ(star->getPositionX(), 50 - (c.count - 1) * 0.4f * width + i * 0.8f * width);
            EXPECT_FLOAT_EQ(star->getPositionY(), 0);
        }
    }
    // A negative count leaves the control with no stars.
    stars->showStars(-1, false);
    EXPECT_EQ(stars->getChildrenCount(), 0u);
}

} // namespace
