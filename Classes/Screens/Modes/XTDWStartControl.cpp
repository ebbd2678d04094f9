#include "Screens/Modes/XTDWStartControl.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/IndicatorControl.h"

using namespace cc;

namespace {
const int kTaskHuntState = 79;
}

XTDWStartControl* XTDWStartControl::create() { return createNode<XTDWStartControl>(); }

XTDWStartControl* XTDWStartControl::control()
{
    return readScreenLayout<XTDWStartControl, XTDWStartControlLoader>("QUV_UIControl_XTDWStart.ccbi",
                                                                      "hunt start page");
}

XTDWStartControl::~XTDWStartControl() { IndicatorControl::hideIndicator(this); }

void XTDWStartControl::onStart(CCObject*) { GameLogicHandler::sharedHandler()->startXTDW(); }

void XTDWStartControl::onReturn(CCObject*) { modescreens::popPanel(); }

void XTDWStartControl::enterWithAnimation() { CustomActions::runHomeMenuDropDownEffect(this, nullptr); }

void XTDWStartControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }

void XTDWStartControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<XTDWStartControl> hold(this);
    if (task->getType() == kTaskHuntState) {
        if (ReplyReading::statusOf(result) == 200) {
            const Json::Value& reply = ReplyReading::replyOf(result);
            const Json::Value& times = QuvJson::member(reply, "times");
            modescreens::setText(m_CountLabel, std::to_string(QuvJson::intOf(times, "finish")) + "/" +
                                                   std::to_string(QuvJson::intOf(times, "total")));
            modescreens::setText(m_TiliLabel, std::to_string(QuvJson::intOf(reply, "powers")));
        } else {
            AlertControl::showAlert(result->getError().getErrorWithTitle("获取许田打围数据失败").c_str(),
                                    AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
        }
    }
    IndicatorControl::hideIndicator(this);
}

SEL_MenuHandler XTDWStartControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onStart:") == 0)
        return menu_selector(XTDWStartControl::onStart);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(XTDWStartControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler XTDWStartControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool XTDWStartControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_CountLabel", node, m_CountLabel) ||
            bindLayoutMember(name, "m_TiliLabel", node, m_TiliLabel) ||
            bindLayoutMember(name, "m_StartMenuItem", node, m_StartMenuItem);
    return true;
}

void XTDWStartControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    modescreens::setText(m_CountLabel, "");
    modescreens::setText(m_TiliLabel, "");
    if (m_StartMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForTiaozhan())
            m_StartMenuItem->setNormalImage(face);
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getXutianStateToday(this);
}
