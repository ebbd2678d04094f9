/*
 * Builds the shop hub panel from its layout and routes taps on its entries. Each open entry reads
 * its own panel and pushes it onto the home menu, while the recharge entry only shows a hint. The
 * layout reader binds the five menu items through onAssignCCBMemberVariable and wires their taps
 * to onMenuItem. The drop-down entrance ends by registering the summoning button as a guide focus.
 */
#include "Screens/Shop/ShopControl.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "cocoa/CCRefPtr.h"
#include "Flow/MainMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Equipment/JinnangControl.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Shop/ZhaocaiControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/HintControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_Shop.ccbi";

// Pushes only when both the home menu and the panel exist, so a panel whose layout could not be
// read is skipped without a push.
void push(TransitionDelegate* panel)
{
    MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
    if (home && panel)
        home->pushTransitionView(panel, 0.5f, 0.5f);
}

} // namespace

ShopControl* ShopControl::create() { return createNode<ShopControl>(); }

ShopControl* ShopControl::control() { return readScreenLayout<ShopControl, ShopControlLoader>(kLayout, "shop hub"); }

SEL_MenuHandler ShopControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onMenuItem:") == 0)
        return menu_selector(ShopControl::onMenuItem);
    return nullptr;
}

SEL_CCControlHandler ShopControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool ShopControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // At most one name matches; a name that matches none leaves every item as it is, and true is
    // returned either way.
    if (target == this)
        bindLayoutMember(name, "m_ActivityMenuItem", node, m_ActivityMenuItem) ||
            bindLayoutMember(name, "m_DianjiangMenuItem", node, m_DianjiangMenuItem) ||
            bindLayoutMember(name, "m_TalvekMenuItem", node, m_TalvekMenuItem) ||
            bindLayoutMember(name, "m_ZhaocaiMenuItem", node, m_ZhaocaiMenuItem) ||
            bindLayoutMember(name, "m_RechargeMenuItem", node, m_RechargeMenuItem);
    return true;
}

void ShopControl::onMenuItem(CCObject* sender)
{
    if (!sender)
        return;
    // Holds a reference for the length of the handler, so the pushes below cannot free the hub
    // while it still runs.
    CCRefPtr<ShopControl> hold(this);
    if (sender == m_DianjiangMenuItem) {
        push(DianjiangEntranceControl::control());
        // The guide step kGuideSummoning is marked handled only after the summoning panel is
        // pushed; a tap on any other item leaves it as it was.
        focusLocationEventDidHandled(kGuideSummoning);
    } else if (sender == m_TalvekMenuItem) {
        push(JinnangControl::control());
    } else if (sender == m_ZhaocaiMenuItem) {
        push(ZhaocaiControl::control());
    } else if (sender == m_RechargeMenuItem) {
        HintControl::showHint("暂未开启");
    }
}

void ShopControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(
        this, CCCallFunc::create(this, callfunc_selector(ShopControl::onDropdownAnimationFinished)));
}

void ShopControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

// Runs as the drop-down's end action, so the guide focus is registered only once the entrance
// animation has finished; without a summoning button nothing is registered.
void ShopControl::onDropdownAnimationFinished()
{
    if (m_DianjiangMenuItem)
        registerFocusNodeForLoationType(m_DianjiangMenuItem->getNormalImage(), kGuideSummoning);
}
