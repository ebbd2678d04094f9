/*
 * Tests UI widgets on a running scene: a slider crops its progress image at its value, both list
 * kinds tell a tap from a drag by a threshold set through the display DPI, a zooming button in a
 * list fires only for a tap, and a badge widens with its text. Before each test the fixture loads
 * a sprite sheet of plain-coloured frames and runs a main scene that each test adds its widgets
 * to. Drawn results are checked by rendering the scene and reading pixels back.
 */
#include <algorithm>

#include "UILayouts.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "host/Device.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "menu_nodes/CCMenu.h"
#include "UI/BadgeControl.h"
#include "UI/MenuItemButton.h"
#include "UI/ScrollViewPro.h"
#include "UI/SliderControl.h"
#include "UI/TableViewPro.h"

using namespace cc;
using namespace cc::extension;
using namespace uitest;
using testsupport::nearPixel;

namespace {

class WidgetsTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::vector<FrameArt> frames = layoutFrames();
        frames.push_back({"bar_bg.png", 40, 10, kGrey});
        FrameArt fill{"bar_fill.png", 40, 10};
        // The fill is painted in bands: x 0 to 9 red, 10 to 19 green, 20 to 39 blue. A pixel read
        // at 5, 15 or 35 points along the bar therefore shows how far the fill reaches.
        fill.paint = [](int x, int) { return x < 10 ? kRed : x < 20 ? kGreen : kBlue; };
        frames.push_back(fill);
        frames.push_back({"thumb.png", 2, 12, kWhite});
        frames.push_back({"QUV_UI_Message_Hint2.png", 24, 24, kRed});
        frames.push_back({"button.png", 40, 40, kWhite});
        loadSheet("ui.plist", frames);
        // Kept so each test and addScrollView can attach widgets to the running scene.
        scene = runMainScene();
    }

    // A vertical list 100 x 100 at (300, 100) over content 400 high, on the scene.
    ScrollViewPro* addScrollView()
    {
        // Content 400 high under a 100-high view leaves 300 points to scroll.
        CCNode* content = CCNode::create();
        content->setContentSize(CCSize(100, 400));
        ScrollViewPro* scroll = ScrollViewPro::create(CCSize(100, 100), content);
        // Callers ASSERT on the null this passes back when creation fails.
        if (!scroll)
            return nullptr;
        scroll->setDirection(kCCScrollViewDirectionVertical);
        scroll->setPosition(CCPoint(300, 100));
        scene->addChild(scroll);
        return scroll;
    }

    CCScene* scene = nullptr;
};

// The bar shows the left part of its image, cut at the value rather than squeezed.
TEST_F(WidgetsTest, SliderCutsItsProgressImageAtTheValue)
{
    SliderControl* slider = SliderControl::create(CCSprite::createWithSpriteFrameName("bar_bg.png"),
                                                  CCSprite::createWithSpriteFrameName("bar_fill.png"),
                                                  CCSprite::createWithSpriteFrameName("thumb.png"));
    ASSERT_NE(slider, nullptr);
    CCSprite* progress = slider->getSliderProgressSprite();
    EXPECT_EQ(progress->getParent(), slider);
    // Background is below progress, and the thumb is above both, so the fill and not the
    // background shows where they overlap.
    EXPECT_GT(progress->getZOrder(), slider->getBackgroundSprite()->getZOrder());
    EXPECT_GT(slider->getThumbSprite()->getZOrder(), progress->getZOrder());
    slider->setPosition(CCPoint(300, 300));
    scene->addChild(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);

    // Left edge of the slider at mid-height in world space; every pixel below is read a fixed
    // number of points to the right of it.
    const CCPoint left = slider->convertToWorldSpace(CCPoint(0, slider->getContentSize().height / 2));
    const int y = int(left.y);
    // The width is value over range times 40. For example, 25 of 0..100 gives 10, so only the red
    // band shows at x+5 while the grey background shows at x+15 and x+35.
    const struct {
        float value;
        float width;
        Pixel at5, at15, at35;
    } cases[] = {{0, 0, kGrey, kGrey, kGrey},
                 {25, 10, kRed, kGrey, kGrey},
                 {50, 20, kRed, kGreen, kGrey},
                 {100, 40, kRed, kGreen, kBlue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);
        // The texture rect width proves a crop: a squeezed sprite would keep its full 40-wide
        // rect.
        EXPECT_FLOAT_EQ(progress->getTextureRect().size.width, c.width);
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(int(left.x) + 5, y), c.at5));
        EXPECT_TRUE(nearPixel(readPixel(int(left.x) + 15, y), c.at15));
        EXPECT_TRUE(nearPixel(readPixel(int(left.x) + 35, y), c.at35));
    }

    // Without sprites there is no slider, rather than a half-made one.
    EXPECT_EQ(SliderControl::create(nullptr, CCSprite::createWithSpriteFrameName("bar_fill.png"),
                                    CCSprite::createWithSpriteFrameName("thumb.png")),
              nullptr);
    // A missing progress sprite also yields null.
    EXPECT_EQ(SliderControl::create(CCSprite::createWithSpriteFrameName("bar_bg.png"), nullptr,
                                    CCSprite::createWithSpriteFrameName("thumb.png")),
              nullptr);
}

// Twenty cells 30 high make the 600-high content checked below; a dequeued cell is reused before a
// new one is made.
class Rows : public CCTableViewDataSource {
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(100, 30); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        return cell ? cell : CCTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return 20; }
};

// Both kinds of list count only a move past their threshold as a drag, and keep the answer
// from a touch's end until the next touch they hear ends.
TEST_F(WidgetsTest, ListsTellATapFromADragPastTheirThreshold)
{
    host::Device::setDisplayDPI(160);  // the threshold is 7 points
    Rows rows;
    TableViewPro* table = TableViewPro::create(&rows, CCSize(100, 100));
    ASSERT_NE(table, nullptr);
    // A new table has no delegate set.
    EXPECT_EQ(table->getDelegate(), nullptr);
    EXPECT_FLOAT_EQ(table->getContentSize().height, 600);
    table->setPosition(CCPoint(100, 100));
    scene->addChild(table);

    ScrollViewPro* scroll = addScrollView();
    ASSERT_NE(scroll, nullptr);

    const struct {
        const char* name;
        CCScrollView* view;
        float x;
    } lists[] = {{"table", table, 150}, {"scroll view", scroll, 350}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        // Both list kinds must carry ListDrag for the answer to be read.
        const ListDrag* drag = dynamic_cast<ListDrag*>(list.view);
        ASSERT_NE(drag, nullptr);
        CCRefPtr<CCTouch> touch = touchDown(list.x, 150);
        // Moves of 3 and then 4 points from the start stay under 7.
        touchMove(touch.get(), list.x, 153);
        touchMove(touch.get(), list.x, 146);
        touchUp(touch.get());
        EXPECT_FALSE(drag->isLastTouchMoved()) << "a tremble under the threshold is a tap";

        touch = touchDown(list.x, 150);
        // A move of 20 points passes the threshold.
        touchMove(touch.get(), list.x, 170);
        // Coming back to the start does not undo the drag: the threshold, once passed, counts.
        touchMove(touch.get(), list.x, 150);
        touchUp(touch.get());
        EXPECT_TRUE(drag->isLastTouchMoved()) << "kept after the drag ends";
        touch = touchDown(list.x, 150);
        // The answer is cleared only when this next touch ends, as the following check shows.
        EXPECT_TRUE(drag->isLastTouchMoved()) << "kept while the next finger is down";
        touchUp(touch.get());
        EXPECT_FALSE(drag->isLastTouchMoved());
    }
    // Reset so this DPI does not carry into other tests.
    host::Device::setDisplayDPI(0);
}

// A zooming button in a list that hears a finger first fires a grow-back after its touch
// ended: a drag from it presses nothing even when the next finger is down by then, and a
// tap presses it once.
TEST_F(WidgetsTest, AZoomingButtonInAListFiresOnlyForATap)
{
    host::Device::setDisplayDPI(160);
    ScrollViewPro* scroll = addScrollView();
    ASSERT_NE(scroll, nullptr);
    // An offset of -300 shows content y 300 to 400. The button at y 330 then sits at world y 130,
    // inside the view and below its middle at 150.
    scroll->setContentOffset(CCPoint(0, -300));
    CCNode* content = scroll->getContainer();
    CCMenu* menu = CCMenu::create();
    menu->setTouchPriority(scroll->getTouchPriority() + 1);  // the list hears a finger first
    menu->setPosition(CCPointZero);
    content->addChild(menu);
    struct Pressed : CCObject {
        int count = 0;
        void press(CCObject* sender)
        {
            // A press is counted only when draggedAbove is false for the sender, so a grow-back
            // after a drag adds nothing.
            if (!ListDrag::draggedAbove(static_cast<CCNode*>(sender)))
                ++count;
        }
    };
    // adopt takes over the reference of the newly made object.
    CCRefPtr<Pressed> pressed = CCRefPtr<Pressed>::adopt(new Pressed());
    MenuItemButton* button = MenuItemButton::create();
    button->setNormalImage(CCSprite::createWithSpriteFrameName("button.png"));
    button->setTarget(pressed.get(), menu_selector(Pressed::press));
    button->setPosition(CCPoint(50, 330));  // below the view's middle: dragged up
    menu->addChild(button);

    EXPECT_GE(dragListFrom(button), 40.0f) << "the button moved with the finger";
    // A point inside the scroll view.
    CCRefPtr<CCTouch> finger = touchDown(310, 110);  // the next finger, before the button has grown back
    // Time passes while this finger is down, so the button's grow-back fires with it down.
    tick(0.5f);
    touchUp(finger.get());
    tick(0.5f);
    EXPECT_EQ(pressed->count, 0) << "a drag from the button";

    // A tap whose small movement stays under the threshold.
    trembleTap(button);
    tick(0.5f);
    EXPECT_EQ(pressed->count, 1) << "a tap that trembles";
    host::Device::setDisplayDPI(0);
}

// The badge keeps its image's width for short texts and widens by the label's width
// plus 8 points times the scale for long ones.
TEST_F(WidgetsTest, BadgeWidensWithItsText)
{
    // The badge layout, with the label it names m_BadgeLabel.
    write("QUV_UIControl_Badge.ccbi", layout(lw::Node("BadgeControl").withChild(label("m_BadgeLabel", 0, 0))));
    for (float scale : {1.0f, 2.0f}) {
        QuvUtils::m_ResolutionScale = scale;
        BadgeControl* badge = BadgeControl::control();
        ASSERT_NE(badge, nullptr);
        CCScale9Sprite* background = badge->getBadgeBackground();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getParent(), badge);
        // The background sits just under the label.
        EXPECT_EQ(background->getZOrder(), badge->getBadgeLabel()->getZOrder() - 1);
        EXPECT_TRUE(background->getAnchorPoint().equals(CCPoint(0.5f, 0.55f)));
        EXPECT_STREQ(badge->getBadgeLabel()->getString(), "");

        // One digit stays within the image's width; "-12345", six characters, is wider.
        for (int count : {7, -12345}) {
            badge->updateBadge(count);
            EXPECT_EQ(badge->getBadgeLabel()->getString(), std::to_string(count));
            const float needed = badge->getBadgeLabel()->getContentSize().width + 8 * scale;
            // Width is the larger of 24 and the label's width plus 8 times the scale. For example,
            // a 30-wide label at scale 2 needs 46.
            EXPECT_FLOAT_EQ(background->getPreferredSize().width, std::max(24.0f, needed));
            EXPECT_FLOAT_EQ(background->getPreferredSize().height, 24);
        }
    }
    // One digit keeps the image's width at scale 1.
    QuvUtils::m_ResolutionScale = 1.0f;
    BadgeControl* small = BadgeControl::control();
    small->updateBadge(7);
    EXPECT_TRUE(small->getBadgeBackground()->getPreferredSize().equals(CCSize(24, 24)));

    // A layout without the label: updateBadge must log the lack rather than fail.
    write("QUV_UIControl_Badge.ccbi", layout(lw::Node("BadgeControl")));
    BadgeControl* bare = BadgeControl::control();
    ASSERT_NE(bare, nullptr);
    bare->updateBadge(3);
    EXPECT_TRUE(logged("QUV_UIControl_Badge.ccbi: has no m_BadgeLabel"));
}

} // namespace
