// The controls read from layouts: the loaders of the nine-slice sprite, the button (with
// the control loader under it) and the scroll view, through the default loader library.
#include "../ccb/CcbTestSupport.h"

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"

namespace ccbtest {
namespace {

using LayoutLoaderTest = CcbTest;

// A freshly made default library resolves each of the three control loaders by name but gives null
// for the base "CCControl", and the shared library resolves the button as well.
TEST_F(LayoutLoaderTest, TheDefaultLibraryKnowsTheControlsButNotTheirBase)
{
    // The new library is adopted by the ref pointer, so it is released when the test ends.
    CCRefPtr<CCNodeLoaderLibrary> library(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    for (const char* name : {"CCScale9Sprite", "CCScrollView", "CCControlButton"})
        EXPECT_NE(library->getCCNodeLoader(name), nullptr) << name;
    EXPECT_EQ(library->getCCNodeLoader("CCControl"), nullptr);
    EXPECT_NE(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->getCCNodeLoader("CCControlButton"), nullptr);
}

TEST_F(LayoutLoaderTest, ANineSliceSpriteTakesItsFrameInsetsAndPreferredSize)
{
    // The frames below are named from "ui/sheet.plist", so the sheet is written before the layout
    // is read.
    writeSheet();
    CCNode* root = read(document(
        lw::Node("CCNode").withChild(lw::Node("CCScale9Sprite")
                                         .with(lw::spriteFrame("spriteFrame", "ui/sheet.plist", "green.png"))
                                         .with(lw::size("contentSize", 5, 5))
                                         .with(lw::size("preferedSize", 40, 20))
                                         .with(lw::color3("color", 10, 20, 30))
                                         .with(lw::byteValue("opacity", 90))
                                         .with(lw::blendFunc("blendFunc", 1, 0x303))
                                         .with(lw::floatValue("insetLeft", 2))
                                         .with(lw::floatValue("insetTop", 1))
                                         .with(lw::floatValue("insetRight", 3))
                                         .with(lw::floatValue("insetBottom", 4)))));
    ASSERT_NE(root, nullptr);
    auto* sprite = dynamic_cast<CCScale9Sprite*>(child(root, 0));
    ASSERT_NE(sprite, nullptr);
    // The original size is that of the "green.png" frame, not the layout's "contentSize".
    EXPECT_EQ(sprite->getOriginalSize(), CCSize(8, 8));
    EXPECT_EQ(sprite->getContentSize(), CCSize(40, 20));  // "contentSize" has no say; the insets keep the size
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 4);
    // Worked: with an 8 x 8 frame, left 2, top 1, right 3 and bottom 4 give x 2, y 1, width 8 - 2
    // - 3 = 3 and height 8 - 1 - 4 = 3.
    EXPECT_TRUE(sprite->getInternalCapInsets().equals(CCRect(2, 1, 3, 3)));
    EXPECT_TRUE(ccc3BEqual(sprite->getColor(), ccc3(10, 20, 30)));
    EXPECT_EQ(sprite->getOpacity(), 90);
    // No property is reported as unexpected, so the loader accepts each name here, including the
    // "preferedSize" spelling.
    EXPECT_EQ(logged("Unexpected property"), 0);
}

TEST_F(LayoutLoaderTest, AButtonTakesItsPerStateContentAndItsHandler)
{
    writeSheet();
    lw::Node button("CCControlButton");
    // A state index follows the "|" in each per-state name: 1 reads back as normal, 2 as
    // highlighted and 3 as disabled, while "|4" and a bare "|" are each logged as unexpected
    // (checked at the end of this test).
    button.with(lw::integer("tag", 7))
        .with(lw::string("title|1", "Go"))
        .with(lw::string("title|3", "Wait"))
        .with(lw::fontTTF("titleTTF|2", "Helvetica"))
        .with(lw::floatScale("titleTTFSize|2", 24))
        .with(lw::color3("titleColor|2", 255, 0, 0))
        .with(lw::spriteFrame("backgroundSpriteFrame|1", "ui/sheet.plist", "red.png"))
        .with(lw::spriteFrame("backgroundSpriteFrame|2", "ui/sheet.plist", "blue.png"))
        .with(lw::spriteFrame("backgroundSpriteFrame|3", "ui/sheet.plist", ""))
        .with(lw::check("zoomOnTouchDown", false))
        .with(lw::point("labelAnchorPoint", 0, 0.5f))
        .with(lw::size("preferedSize", 100, 40))
        .with(lw::check("selected", true))
        .with(lw::check("enabled", false))
        .with(lw::blockCCControl("ccControl", "onControl", lw::kDocumentRoot, 32 | 1))
        .with(lw::color3("titleColor|4", 1, 2, 3))
        .with(lw::color3("titleColor|", 1, 2, 3));
    // The button is the root's first child, and the root is the document root that the handler
    // targets.
    CCNode* root = read(document(tagged("Probe", 1).withChild(button)));
    ASSERT_NE(root, nullptr);
    auto* control = dynamic_cast<CCControlButton*>(child(root, 0));
    ASSERT_NE(control, nullptr);

    EXPECT_STREQ(control->getTitleForState(kCCControlStateNormal)->getCString(), "Go");
    // Highlighted has no title of its own in the layout, so it reports normal's "Go".
    EXPECT_STREQ(control->getTitleForState(kCCControlStateHighlighted)->getCString(), "Go");
    EXPECT_STREQ(control->getTitleForState(kCCControlStateDisabled)->getCString(), "Wait");
    EXPECT_STREQ(control->getTitleTTFForState(kCCControlStateHighlighted), "Helvetica");
    EXPECT_FLOAT_EQ(control->getTitleTTFSizeForState(kCCControlStateHighlighted), 24);
    EXPECT_TRUE(ccc3BEqual(control->getTitleColorForState(kCCControlStateHighlighted), ccc3(255, 0, 0)));
    CCScale9Sprite* normal = control->getBackgroundSpriteForState(kCCControlStateNormal);
    ASSERT_NE(normal, nullptr);
    // Highlighted gets its own background sprite, made from "blue.png".
    EXPECT_NE(control->getBackgroundSpriteForState(kCCControlStateHighlighted), normal);
    EXPECT_EQ(control->getBackgroundSpriteForState(kCCControlStateDisabled), normal);  // no frame: none set
    // The layout's "preferedSize" reaches the normal background sprite as its preferred size.
    EXPECT_EQ(normal->getPreferredSize(), CCSize(100, 40));
    EXPECT_FALSE(control->getZoomOnTouchDown());
    EXPECT_EQ(control->getLabelAnchorPoint(), CCPoint(0, 0.5f));
    EXPECT_TRUE(control->isSelected());
    // "enabled" false wins over "selected" true for the state, which is why the current title is
    // disabled's "Wait".
    EXPECT_EQ(control->getState(), kCCControlStateDisabled);
    EXPECT_STREQ(control->getCurrentTitle()->getCString(), "Wait");

    // The handler runs on the layout's root for touch down and touch up inside.
    for (unsigned int event : {1u, 32u}) {
        // The mask 32 | 1 registers exactly one invocation for each of events 1 and 32, each aimed
        // at the root, and none for event 2.
        CCArray* handlers = control->dispatchListforControlEvent(event);
        ASSERT_EQ(handlers->count(), 1u);
        EXPECT_EQ(static_cast<CCInvocation*>(handlers->objectAtIndex(0))->getTarget(), root);
    }
    EXPECT_EQ(control->dispatchListforControlEvent(2)->count(), 0u);
    // Each bad name is logged exactly once, and the valid properties around it still load.
    EXPECT_EQ(logged("Unexpected property: 'titleColor|4'!"), 1);
    EXPECT_EQ(logged("Unexpected property: 'titleColor|'!"), 1);
}

TEST_F(LayoutLoaderTest, AScrollViewTakesItsViewSizeAndAnEmbeddedContainer)
{
    // The container is a separate layout file, a 300 x 900 layer tagged 5, written before the
    // layout that embeds it is read.
    writeLayout("ui/list.ccbi", document(lw::Node("CCLayer")
                                             .with(lw::integer("tag", 5))
                                             .with(lw::size("contentSize", 300, 900))
                                             .withChild(tagged("CCNode", 6))));
    CCNode* root = read(document(lw::Node("CCNode").withChild(lw::Node("CCScrollView")
                                                                  .with(lw::size("contentSize", 200, 150))
                                                                  .with(lw::ccbFile("container", "ui/list.ccbi"))
                                                                  .with(lw::integerLabeled("direction", 1))
                                                                  .with(lw::check("clipsToBounds", false))
                                                                  .with(lw::check("bounces", false))
                                                                  .with(lw::floatValue("scale", 0.5f)))));
    ASSERT_NE(root, nullptr);
    auto* view = dynamic_cast<CCScrollView*>(child(root, 0));
    ASSERT_NE(view, nullptr);
    // The layout's "contentSize" of 200 x 150 becomes the view size, while the view's content size
    // is the container's 300 x 900.
    EXPECT_EQ(view->getViewSize(), CCSize(200, 150));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getTag(), 5);
    EXPECT_EQ(view->getContainer()->getParent(), view);
    EXPECT_EQ(view->getContentSize(), CCSize(300, 900));  // the container's
    // The labelled integer 1 selects vertical scrolling.
    EXPECT_EQ(view->getDirection(), kCCScrollViewDirectionVertical);
    EXPECT_FALSE(view->isClippingToBounds());
    EXPECT_FALSE(view->isBounceable());
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
    // Offsets are bounded by the container's size.
    view->setContentOffset(CCPoint(0, -2000));
    // Worked: with bouncing off, y is clamped to at least view height minus container height, 150
    // - 900 = -750, so -2000 becomes -750.
    EXPECT_EQ(view->getContentOffset(), CCPoint(0, 150 - 900));
    EXPECT_EQ(logged("Unexpected property"), 0);
}

} // namespace
} // namespace ccbtest
