/*
 * Runs the invasion's start page. It reads its layout and shows today's runs from a model the
 * caller hands it. Through askToday it can ask the server again, with a busy indicator until the
 * reply. m_Today matches a reply against the latest ask before showToday sees it. A reply that
 * showToday does not take is reported through ReplyReading::tellRefusal.
 */
#include "Screens/Modes/NMRQStartControl.h"

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "UI/CreateNode.h"
#include "UI/IndicatorControl.h"

using namespace cc;

namespace {
// Type of the invasion-state request; replies of any other type are only used to hide the
// indicator.
const int kTaskInvasionState = 88;
}

NMRQStartControl* NMRQStartControl::create() { return createNode<NMRQStartControl>(); }

NMRQStartControl* NMRQStartControl::control()
{
    return readScreenLayout<NMRQStartControl, NMRQStartControlLoader>("QUV_UIControl_NMRQStart.ccbi",
                                                                      "invasion start page");
}

// Takes down any indicator this page raised, so none outlives it.
NMRQStartControl::~NMRQStartControl() { IndicatorControl::hideIndicator(this); }

void NMRQStartControl::updateNMRQ(const NMRQStartControlModel& model)
{
    showRuns(model.finishedRuns, model.allowedRuns, model.staminaCost);
    m_Today.loaded();
}

void NMRQStartControl::askToday()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    m_Today.reads(NetworkManager::sharedManager()->getNanmanStateToday(this));
}

void NMRQStartControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the page alive while the reply is handled, even if handling it releases the page.
    CCRefPtr<NMRQStartControl> hold(this);
    // The answer to a superseded ask, or one come after the page went, shows nothing.
    if (task->getType() == kTaskInvasionState && m_Today.answers(task) && !showToday(result, "invasion state"))
        ReplyReading::tellRefusal(result);
    // Runs for every reply, matched or not.
    IndicatorControl::hideIndicator(this);
}

void NMRQStartControl::onStart(CCObject*) { GameLogicHandler::sharedHandler()->startNMRQ(); }
