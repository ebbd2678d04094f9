#include "Screens/Modes/NMRQStartControl.h"

#include <cstring>
#include <string>

#include "Flow/GameLogicHandler.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"

using namespace cc;

NMRQStartControl* NMRQStartControl::create() { return createNode<NMRQStartControl>(); }

NMRQStartControl* NMRQStartControl::control()
{
    return readScreenLayout<NMRQStartControl, NMRQStartControlLoader>("QUV_UIControl_NMRQStart.ccbi",
                                                                      "invasion start page");
}

void NMRQStartControl::updateNMRQ(const NMRQStartControlModel& model)
{
    modescreens::setText(m_TiliLabel, std::to_string(model.staminaCost));
    modescreens::setText(m_CountLabel, std::to_string(model.finishedRuns) + "/" + std::to_string(model.allowedRuns));
}

void NMRQStartControl::onStart(CCObject*) { GameLogicHandler::sharedHandler()->startNMRQ(); }

void NMRQStartControl::onReturn(CCObject*) { modescreens::popPanel(); }

void NMRQStartControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void NMRQStartControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

SEL_MenuHandler NMRQStartControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onStart:") == 0)
        return menu_selector(NMRQStartControl::onStart);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(NMRQStartControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler NMRQStartControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool NMRQStartControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_CountLabel", node, m_CountLabel) ||
            bindLayoutMember(name, "m_TiliLabel", node, m_TiliLabel) ||
            bindLayoutMember(name, "m_StartMenuItem", node, m_StartMenuItem);
    return true;
}

void NMRQStartControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    modescreens::setText(m_CountLabel, "");
    modescreens::setText(m_TiliLabel, "");
    if (m_StartMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForTiaozhan())
            m_StartMenuItem->setNormalImage(face);
}
