/*
 * Builds the invasion copper popup from its layout, sets it to take touches at kTouchPriority, and
 * shows the copper amount over the main scene. The close button's menu is moved one step ahead of
 * the popup's priority, so its touch is served before the popup swallows everything else. Closing
 * tells the flow first and then removes the popup.
 */
#include "Screens/Modes/NMRQMoneyRewardControl.h"

#include <cstring>

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"
#include "UI/UIPriorities.h"

using namespace cc;

NMRQMoneyRewardControl* NMRQMoneyRewardControl::create() { return createNode<NMRQMoneyRewardControl>(); }

NMRQMoneyRewardControl* NMRQMoneyRewardControl::control()
{
    return readScreenLayout<NMRQMoneyRewardControl, NMRQMoneyRewardControlLoader>(
        "QUV_UIControl_NMRQMoneyRewardControl.ccbi", "invasion copper popup");
}

bool NMRQMoneyRewardControl::init()
{
    if (!CCLayer::init())
        return false;
    // Touches are set up at kTouchPriority, -130, once the base layer is ready. A failed base init
    // returns false before this.
    setOverlayTouches(this, kTouchPriority, true);
    return true;
}

// Nothing below the popup is touchable.
bool NMRQMoneyRewardControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void NMRQMoneyRewardControl::showReward(unsigned long long copper)
{
    // Unsigned decimal, e.g. 1500 shows "1500". Without a main scene, the popup is never added and
    // so never shows.
    modescreens::setText(m_CopperLabel, QuvUtils::format("%llu", copper));
    if (CCNode* scene = SceneManager::sharedManager()->getMainScene())
        scene->addChild(this);
}

void NMRQMoneyRewardControl::onClose(CCObject*)
{
    // Held because removeFromParent may release the popup before the handler returns. The flow is
    // told before the popup leaves.
    CCRefPtr<NMRQMoneyRewardControl> hold(this);
    GameLogicHandler::sharedHandler()->nmrqCompleteMenuSelectClose();
    removeFromParent();
}

SEL_MenuHandler NMRQMoneyRewardControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target == this && std::strcmp(name, "onClose:") == 0)
        return menu_selector(NMRQMoneyRewardControl::onClose);
    return nullptr;
}

SEL_CCControlHandler NMRQMoneyRewardControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool NMRQMoneyRewardControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_Body", node, m_Body) ||
            bindLayoutMember(name, "m_CloseButtonMenuItem", node, m_CloseButtonMenuItem) ||
            bindLayoutMember(name, "m_CopperLabel", node, m_CopperLabel);
    return true;
}

void NMRQMoneyRewardControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Without the close item, neither its face nor its menu's priority is set.
    if (!m_CloseButtonMenuItem)
        return;
    if (CCNode* face = CustomSprites::customNode(kCustomSpriteCloseButton))
        m_CloseButtonMenuItem->setNormalImage(face);
    // Served before the popup swallows the touch.
    if (CCMenu* menu = dynamic_cast<CCMenu*>(m_CloseButtonMenuItem->getParent()))
        menu->setTouchPriority(kTouchPriority - 1);
}
