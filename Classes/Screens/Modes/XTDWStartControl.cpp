/*
 * Runs the hunt's start page. Once its layout is loaded, the page asks the server for today's
 * state itself, with a busy indicator meanwhile. Only a hunt-state reply to the latest ask reaches
 * showToday. If showToday does not take it, a failure alert with confirm and cancel opens. The
 * indicator is hidden on every reply and when the page is destroyed.
 */
#include "Screens/Modes/XTDWStartControl.h"

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/IndicatorControl.h"

using namespace cc;

namespace {
// Type of the hunt-state request; replies of any other type only hide the indicator.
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
    // The base handling runs before the ask is sent.
    ModeStartPage::onNodeLoaded(node, loader);
    m_Today.ask();
}

void XTDWStartControl::askToday()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    m_Today.reads(NetworkManager::sharedManager()->getXutianStateToday(this));
}

void XTDWStartControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the page alive while the reply is handled, even if the alert or the handling releases
    // it.
    CCRefPtr<XTDWStartControl> hold(this);
    // The answer to a superseded ask, or one come after the page went, shows nothing.
    if (task->getType() == kTaskHuntState && m_Today.answers(task)) {
        if (!showToday(result, "hunt state"))
            ReplyReading::alertFailure("获取许田打围数据失败\n", result, AlertControl::ControlTypeConfirmCancel);
    }
    IndicatorControl::hideIndicator(this);
}
