#include "Screens/Modes/XTDWStartControl.h"

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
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

void XTDWStartControl::onNodeLoaded(CCNode* node, extension::CCNodeLoader* loader)
{
    ModeStartPage::onNodeLoaded(node, loader);
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getXutianStateToday(this);
}

void XTDWStartControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<XTDWStartControl> hold(this);
    if (task->getType() == kTaskHuntState) {
        if (ReplyReading::statusOf(result) == 200 && ReplyCheck(ReplyReading::replyOf(result), "hunt state").ok()) {
            const Json::Value& reply = ReplyReading::replyOf(result);
            const Json::Value& times = QuvJson::member(reply, "times");
            showRuns(QuvJson::intOf(times, "finish"), QuvJson::intOf(times, "total"), QuvJson::intOf(reply, "powers"));
        } else {
            ReplyReading::alertFailure("获取许田打围数据失败\n", result, AlertControl::ControlTypeConfirmCancel);
        }
    }
    IndicatorControl::hideIndicator(this);
}
