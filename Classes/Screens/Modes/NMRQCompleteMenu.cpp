/*
 * Builds the invasion result menu from its layout and shows the treasure count. The collect button
 * passes the copper set earlier to a new copper popup, then takes this menu off its parent. Only
 * the collect selector and two members are bound, and onNodeLoaded swaps in the collect button's
 * face.
 */
#include "Screens/Modes/NMRQCompleteMenu.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "Screens/Modes/NMRQMoneyRewardControl.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

NMRQCompleteMenu* NMRQCompleteMenu::create() { return createNode<NMRQCompleteMenu>(); }

NMRQCompleteMenu* NMRQCompleteMenu::menu()
{
    return readScreenLayout<NMRQCompleteMenu, NMRQCompleteMenuLoader>("QUV_Menu_NMRQComplete.ccbi",
                                                                      "invasion result menu");
}

void NMRQCompleteMenu::updateMenu(unsigned long long treasures)
{
    // The count is shown in decimal; the copper is not shown here, only when collect is pressed.
    modescreens::setText(m_TreasureCountLabel, std::to_string(treasures));
}

void NMRQCompleteMenu::onCollect(CCObject*)
{
    // Held because removeFromParent may drop the last reference while this handler is still
    // running.
    CCRefPtr<NMRQCompleteMenu> hold(this);
    // If the popup's layout cannot be read, no copper is shown, but the menu is still removed.
    if (NMRQMoneyRewardControl* popup = NMRQMoneyRewardControl::control())
        popup->showReward(m_CopperReward);
    // Removal comes after showReward, so the popup is already on the main scene when this menu
    // leaves.
    removeFromParent();
}

SEL_MenuHandler NMRQCompleteMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onCollect:") == 0)
        return menu_selector(NMRQCompleteMenu::onCollect);
    return nullptr;
}

SEL_CCControlHandler NMRQCompleteMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool NMRQCompleteMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_TreasureCountLabel", node, m_TreasureCountLabel) ||
            bindLayoutMember(name, "m_CollectMenuItem", node, m_CollectMenuItem);
    return true;
}

void NMRQCompleteMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The normal face is replaced only when both the item and the sprite exist.
    if (m_CollectMenuItem)
        if (CCSprite* face = CustomSprites::collectButtonSprite())
            m_CollectMenuItem->setNormalImage(face);
}
