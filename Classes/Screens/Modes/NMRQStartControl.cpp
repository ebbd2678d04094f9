#include "Screens/Modes/NMRQStartControl.h"

#include "Flow/GameLogicHandler.h"
#include "UI/CreateNode.h"

using namespace cc;

NMRQStartControl* NMRQStartControl::create() { return createNode<NMRQStartControl>(); }

NMRQStartControl* NMRQStartControl::control()
{
    return readScreenLayout<NMRQStartControl, NMRQStartControlLoader>("QUV_UIControl_NMRQStart.ccbi",
                                                                      "invasion start page");
}

void NMRQStartControl::updateNMRQ(const NMRQStartControlModel& model)
{
    showRuns(model.finishedRuns, model.allowedRuns, model.staminaCost);
}

void NMRQStartControl::onStart(CCObject*) { GameLogicHandler::sharedHandler()->startNMRQ(); }
