/*
 * Tests how layouts are read into game screens through the resource manager. SetUp writes the test
 * sheet and a probe layout, and each read uses a ScreenLoader for one screen class. ProbeScreen
 * records three things: which members were bound, whether all were bound by the time onNodeLoaded
 * ran, and which item fired its handler. Other tests check that the last loader given for a class
 * name is the one used. They also check that the game's shared layout classes become readable only
 * after registerCCBNodes or UIServices::install.
 */
#include "UILayouts.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchHandler.h"
#include "UI/CreateNode.h"
#include "UI/LowHandlePriorityMenu.h"
#include "UI/MenuItemButton.h"
#include "UI/ScreenLoader.h"
#include "UI/SingleTouchMenu.h"
#include "UI/UIServices.h"

using namespace cc;
using namespace uitest;

namespace {

// A screen as the game writes them: members and handlers bound by name, completed once
// everything is bound.
class ProbeScreen : public CCLayer,
                    public extension::CCBSelectorResolver,
                    public extension::CCBMemberVariableAssigner,
                    public extension::CCNodeLoaderListener {
public:
    static ProbeScreen* create() { return createNode<ProbeScreen>(); }

    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) override
    {
        // Only this handler name resolves, and only when this screen is the target; any other name
        // returns null, so that item does nothing when tapped.
        return target == this && std::strcmp(name, "onMenuItem:") == 0 ? menu_selector(ProbeScreen::onMenuItem) : nullptr;
    }
    // No control handlers appear in these layouts, so every name resolves to null.
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override
    {
        // The chain stops at the first call that returns true, so each name is tried against the
        // members in order.
        if (target == this) {
            bindLayoutMember(name, "m_Menu", node, m_Menu) || bindLayoutMember(name, "m_TitleLabel", node, m_TitleLabel) ||
                bindLayoutMember(name, "m_HeroMenuItem", node, m_HeroMenuItem);
        }
        // True is returned for every name, the probe layout's m_Unknown among them.
        return true;
    }
    void onNodeLoaded(CCNode*, extension::CCNodeLoader*) override
    {
        ++loads;
        // Taken at load time, so a true value proves every member was bound before the completion
        // callback ran.
        boundWhenLoaded = m_Menu && m_TitleLabel && m_HeroMenuItem;
    }
    // Keeps the sender so a test can check which item fired.
    void onMenuItem(CCObject* sender) { pressedBy.push_back(sender); }

    CCMenu* m_Menu = nullptr;
    CCLabelTTF* m_TitleLabel = nullptr;
    CCMenuItemImage* m_HeroMenuItem = nullptr;
    int loads = 0;
    bool boundWhenLoaded = false;
    std::vector<CCObject*> pressedBy;
};

// Another class read under the same name, to tell which loader made the root.
class OtherScreen : public ProbeScreen {
public:
    static OtherScreen* create() { return createNode<OtherScreen>(); }
};

// Two loaders for different classes, both used under the one class name "ProbeScreen".
typedef ScreenLoader<ProbeScreen, extension::CCLayerLoader> ProbeScreenLoader;
typedef ScreenLoader<OtherScreen, extension::CCLayerLoader> OtherScreenLoader;

// The root is a ProbeScreen holding a label bound to m_TitleLabel and a CCNode bound to a member
// the screen lacks. It also holds a menu bound to m_Menu, with a bound item at (100, 100) and an
// unbound item at (300, 100) whose handler name is unknown.
lw::Node probeLayout()
{
    return lw::Node("ProbeScreen")
        .withChild(label("m_TitleLabel", 320, 900))
        .withChild(at(lw::Node("CCNode"), 10, 10).member(lw::kDocumentRoot, "m_Unknown"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(menuItem("CCMenuItemImage", "m_HeroMenuItem", "onMenuItem:", 100, 100))
                       .withChild(menuItem("CCMenuItemImage", nullptr, "onUnknown:", 300, 100)));
}

class ScreenPatternTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The sheet is written first because the layout names frames from ui.plist.
        writeSheet("ui.plist", layoutFrames());
        write("QUV_UIControl_Probe.ccbi", layout(probeLayout()));
    }
    static ResourceManage* resources() { return ResourceManage::sharedResourceMange(); }
};

TEST_F(ScreenPatternTest, ScreenReadsThroughTheResourceManagerBound)
{
    auto* screen = dynamic_cast<ProbeScreen*>(
        resources()->readNodeGraphFromFile("ProbeScreen", ProbeScreenLoader::loader(), "QUV_UIControl_Probe.ccbi"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->loads, 1);
    EXPECT_TRUE(screen->boundWhenLoaded);
    // The font comes from the label helper's fontTTF property.
    EXPECT_STREQ(screen->m_TitleLabel->getFontName(), "Helvetica");
    EXPECT_EQ(screen->m_HeroMenuItem->getParent(), screen->m_Menu);

    // The screen must be in a running scene for its menu to get taps; runMainScene also sets the
    // flag that makes TearDown end the director.
    runMainScene()->addChild(screen);
    // (100, 100) is the middle of the hero item; touchDown turns it into window y 860.
    tap(100, 100);
    ASSERT_EQ(screen->pressedBy.size(), 1u);
    EXPECT_EQ(screen->pressedBy[0], screen->m_HeroMenuItem);
    tap(300, 100);  // a handler the screen does not know: the item does nothing
    EXPECT_EQ(screen->pressedBy.size(), 1u);

    // A member of another class is bound as null.
    lw::Node wrong = lw::Node("ProbeScreen").withChild(sprite("item.png", 0, 0).member(lw::kDocumentRoot, "m_Menu"));
    write("QUV_UIControl_Wrong.ccbi", layout(wrong));
    auto* mismatched = dynamic_cast<ProbeScreen*>(
        resources()->readNodeGraphFromFile("ProbeScreen", ProbeScreenLoader::loader(), "QUV_UIControl_Wrong.ccbi"));
    ASSERT_NE(mismatched, nullptr);
    EXPECT_EQ(mismatched->m_Menu, nullptr);
    // This file was never written, so the read yields null.
    EXPECT_EQ(resources()->readNodeGraphFromFile("ProbeScreen", ProbeScreenLoader::loader(), "QUV_UIControl_None.ccbi"),
              nullptr);
}

// Each read registers its loader afresh: the second of two loaders under one name is used.
TEST_F(ScreenPatternTest, LaterLoaderReplacesAnEarlierOneUnderTheSameName)
{
    CCNode* first = resources()->readNodeGraphFromFile("ProbeScreen", ProbeScreenLoader::loader(), "QUV_UIControl_Probe.ccbi");
    // The same file is read again, this time with the loader for the other class.
    CCNode* second = resources()->readNodeGraphFromFile("ProbeScreen", OtherScreenLoader::loader(), "QUV_UIControl_Probe.ccbi");
    EXPECT_EQ(dynamic_cast<OtherScreen*>(first), nullptr);
    EXPECT_NE(dynamic_cast<OtherScreen*>(second), nullptr);
}

// The game's shared classes may appear in any layout once registered at start-up.
TEST_F(ScreenPatternTest, SharedLayoutClassesAreRegisteredAtStartUp)
{
    // The layout uses only shared classes: a SingleTouchMenu holding a MenuItemButton at (100,
    // 100), and a LowHandlePriorityMenu.
    lw::Node shared = lw::Node("CCLayer")
                          .withChild(menu("SingleTouchMenu").withChild(menuItem("MenuItemButton", nullptr, nullptr, 100, 100)))
                          .withChild(menu("LowHandlePriorityMenu"));
    write("QUV_UIControl_Shared.ccbi", layout(shared));
    extension::CCNodeLoaderLibrary* library = resources()->getDefaultLibrary();
    const char* const classes[] = {"MenuItemButton", "BadgeControl", "CardSmallControl",
                                   "CardLargeControl", "SingleTouchMenu", "LowHandlePriorityMenu"};
    // Before registration none of the six names has a loader, so reading them depends on
    // registerCCBNodes.
    for (const char* name : classes)
        EXPECT_EQ(library->getCCNodeLoader(name), nullptr) << name;
    resources()->registerCCBNodes();
    for (const char* name : classes)
        EXPECT_NE(library->getCCNodeLoader(name), nullptr) << name;

    // The root is read with the plain layer loader, while its children come from the loaders just
    // registered.
    CCNode* root = resources()->readNodeGraphFromFile("CCLayer", extension::CCLayerLoader::loader(), "QUV_UIControl_Shared.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    auto* single = dynamic_cast<SingleTouchMenu*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(0)));
    ASSERT_NE(single, nullptr);
    EXPECT_NE(dynamic_cast<LowHandlePriorityMenu*>(static_cast<CCNode*>(root->getChildren()->objectAtIndex(1))), nullptr);
    auto* button = dynamic_cast<MenuItemButton*>(static_cast<CCNode*>(single->getChildren()->objectAtIndex(0)));
    ASSERT_NE(button, nullptr);
    // (30, 15) is the middle of the 60 x 30 item.png frame, where a centre-anchored face sits
    // within an item of that size.
    EXPECT_TRUE(button->getNormalImage()->getPosition().equals(CCPoint(30, 15)));
    EXPECT_TRUE(button->getNormalImage()->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
}

// Start-up registers the shared layout classes.
TEST_F(ScreenPatternTest, StartUpRegistersTheSharedClasses)
{
    // Install alone, with no direct call to registerCCBNodes, leaves all six shared classes
    // registered.
    UIServices::install();
    for (const char* name : {"MenuItemButton", "BadgeControl", "CardSmallControl", "CardLargeControl", "SingleTouchMenu",
                             "LowHandlePriorityMenu"})
        EXPECT_NE(resources()->getDefaultLibrary()->getCCNodeLoader(name), nullptr) << name;
}

} // namespace
