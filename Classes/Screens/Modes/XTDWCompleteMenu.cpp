/*
 * Builds the hunt result menu from its layout and fills its reward slots from a settlement. The
 * layout reader calls onAssignCCBMemberVariable to bind the slot menu and confirm item. It calls
 * onResolveCCBCCMenuItemSelector to wire the confirm button. Then onNodeLoaded swaps in the custom
 * confirm face. updateXTDWJiesuan works only once binding has set m_ItemMenu. Confirm hands
 * control to GameLogicHandler to close the result.
 */
#include "Screens/Modes/XTDWCompleteMenu.h"

#include <cstring>

#include "cocoa/CCRefPtr.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/GameLogicHandler.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

XTDWCompleteMenu* XTDWCompleteMenu::create() { return createNode<XTDWCompleteMenu>(); }

XTDWCompleteMenu* XTDWCompleteMenu::menu()
{
    return readScreenLayout<XTDWCompleteMenu, XTDWCompleteMenuLoader>("QUV_Menu_XTDWComplete.ccbi",
                                                                      "hunt result menu");
}

void XTDWCompleteMenu::updateXTDWJiesuan(JiesuanModel& settlement)
{
    if (!m_ItemMenu)
        return;
    // Slot i is the child tagged i. With 4 slots and 2 rewards, tags 0 and 1 may show hero cards
    // and tags 2 and 3 are hidden.
    const unsigned int slots = m_ItemMenu->getChildrenCount();
    for (unsigned int i = 0; i < slots; ++i) {
        CCNode* slot = m_ItemMenu->getChildByTag(static_cast<int>(i));
        if (!slot)
            continue;
        if (i >= settlement.m_Rewards.size()) {
            slot->setVisible(false);
            continue;
        }
        const Reward* reward = settlement.m_Rewards[i];
        // Only hero rewards get a card. A null reward, a reward of another kind, or a slot that is
        // no sprite item keeps the layout's own image.
        const NPCReward* hero = reward && reward->m_Kind == Reward::kKindHero ? static_cast<const NPCReward*>(reward) : nullptr;
        CCMenuItemSprite* item = dynamic_cast<CCMenuItemSprite*>(slot);
        if (hero && item)
            if (CardSmallControl* card = CustomSprites::npcCardAwardSprite(hero->m_ModelID, false))
                item->setNormalImage(card);
    }
}

void XTDWCompleteMenu::onConfirm(CCObject*)
{
    // Keeps the menu alive while the handler closes it, which may remove it from its parent.
    CCRefPtr<XTDWCompleteMenu> hold(this);
    GameLogicHandler::sharedHandler()->xtdwCompleteMenuSelectClose();
}

SEL_MenuHandler XTDWCompleteMenu::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(XTDWCompleteMenu::onConfirm);
    // Any other name, or another target, gets no handler.
    return nullptr;
}

SEL_CCControlHandler XTDWCompleteMenu::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool XTDWCompleteMenu::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_ItemMenu", node, m_ItemMenu) ||
            bindLayoutMember(name, "m_ConfirmMenuItem", node, m_ConfirmMenuItem);
    // Gives true for every name, bound or not.
    return true;
}

void XTDWCompleteMenu::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Both lookups may fail; either way the layout's own face stays.
    if (m_ConfirmMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
            m_ConfirmMenuItem->setNormalImage(face);
}
