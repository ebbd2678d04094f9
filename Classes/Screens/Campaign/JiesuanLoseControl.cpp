/*
 * Shows the defeat panel from its layout, with a failure-reason line and the battle power. Loading
 * binds the labels, background and confirm item, then hands them to the shared result-panel setup.
 * Confirm closes through the same helpers, and the hero and equipment buttons pass control to the
 * game logic handler.
 */
#include "Screens/Campaign/JiesuanLoseControl.h"

#include <string>

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/ResultPanelParts.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
const char* const kLoseLayout = "QUV_UIControl_Jiesuan_Lose.ccbi";

// Any reason other than the two known codes gives an empty string, which clears the label.
const char* reasonText(int reason)
{
    switch (reason) {
    case JiesuanLoseControl::kReasonAllHeroesDead:
        return "失败原因：出战武将全部死亡";
    case JiesuanLoseControl::kReasonTimeLimit:
        return "失败原因：达到时间限制";
    default:
        return "";
    }
}
} // namespace

JiesuanLoseControl* JiesuanLoseControl::create() { return createNode<JiesuanLoseControl>(); }

JiesuanLoseControl* JiesuanLoseControl::control()
{
    return readScreenLayout<JiesuanLoseControl, JiesuanLoseControlLoader>(kLoseLayout, "defeat panel");
}

void JiesuanLoseControl::updateJiesuan(int reason, unsigned long long battlePower)
{
    if (m_FailReasonLabel)
        m_FailReasonLabel->setString(reasonText(reason));
    if (m_ZhandouliLabel)
        m_ZhandouliLabel->setString(std::to_string(battlePower).c_str());
}

// Closes through the shared helper, using the same guide location that prepare registered.
void JiesuanLoseControl::onConfirm(CCObject*) { resultpanel::close(this, this, kConfirmGuideLocation); }

// The flow replaces the menu this panel lies on, and the panel goes with it.
void JiesuanLoseControl::onWujiang(CCObject*)
{
    CCRefPtr<JiesuanLoseControl> hold(this);
    GameLogicHandler::sharedHandler()->levelCompleteMenuSelectHero();
}

// Held for the same reason as onWujiang: the flow may replace the menu under this panel.
void JiesuanLoseControl::onZhuangbei(CCObject*)
{
    CCRefPtr<JiesuanLoseControl> hold(this);
    GameLogicHandler::sharedHandler()->levelCompleteMenuSelectEquip();
}

SEL_MenuHandler JiesuanLoseControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onConfirm:") == 0)
        return menu_selector(JiesuanLoseControl::onConfirm);
    if (std::strcmp(name, "onWujiang:") == 0)
        return menu_selector(JiesuanLoseControl::onWujiang);
    if (std::strcmp(name, "onZhuangbei:") == 0)
        return menu_selector(JiesuanLoseControl::onZhuangbei);
    return nullptr;
}

SEL_CCControlHandler JiesuanLoseControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

// Names that do not match still return true.
bool JiesuanLoseControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_BackgroundLayer", node, m_BackgroundLayer) ||
            bindLayoutMember(name, "m_ConfirmMenuItem", node, m_ConfirmMenuItem) ||
            bindLayoutMember(name, "m_FailReasonLabel", node, m_FailReasonLabel) ||
            bindLayoutMember(name, "m_ZhandouliLabel", node, m_ZhandouliLabel);
    }
    return true;
}

void JiesuanLoseControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Must run after the members are bound, since it uses the background layer and the confirm
    // item the layout assigned.
    resultpanel::prepare(this, m_BackgroundLayer, m_ConfirmMenuItem, kConfirmGuideLocation);
}
