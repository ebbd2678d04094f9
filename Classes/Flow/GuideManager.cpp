/*
 * Static front door to the tutorial. It reads the step and the spotlight location straight from
 * the shared guide model, and passes events and updates on to the guide handler that the game
 * logic handler owns; a handled focus event goes to the game logic handler itself. The step checks
 * are inclusive blocks of 1000 inside 30000–34999. isInDailyTaskGuide covers that whole span, so
 * it is true whenever any of the narrower checks is true.
 */
#include "Flow/GuideManager.h"

#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "UI/GuideSpotLightControl.h"

namespace {

// Looked up on every call, so it always uses whichever guide handler the game logic handler holds
// at that moment.
GuideHandler* handler() { return GameLogicHandler::sharedHandler()->getGuideHandler(); }

int step() { return GuideModel::sharedModel()->m_Step; }

} // namespace

cc::CCNode* GuideManager::getFocusNodeForGuideLocation(int location)
{
    return GuideModel::sharedModel()->getFocusNodeForLocation(location);
}

int GuideManager::getCurrentSpotLightLocation() { return GuideModel::sharedModel()->m_CurrentFocusLocation; }

void GuideManager::focusLocationEventDidHandled(int location)
{
    GameLogicHandler::sharedHandler()->onFocusLocationEventDidHandled(location);
}

void GuideManager::updateCurrentFocusLocation(int location) { handler()->updateCurrentFocusLocation(location); }

bool GuideManager::isGuideFinished() { return handler()->isAllGuideFinished(); }

bool GuideManager::spotlightHoldsTouches()
{
    const GuideSpotLightControl* spotlight = handler()->getSpotLight();
    // A handler with no spotlight gives false.
    return spotlight && spotlight->holdsTouches();
}

void GuideManager::slideGuideDidFinished() { handler()->handleSlideGuideFinished(); }

bool GuideManager::isInJingyingGuide() { return step() >= 30000 && step() <= 30999; }

void GuideManager::skipJingyingGuide()
{
    // Any step past 30999 (for example 31000 or 32500) is left alone. A step below 30000 is still
    // moved to 31000.
    if (step() > 30999)
        return;
    // The step is written before the upload, so the upload runs with the model already at 31000.
    GuideModel::sharedModel()->m_Step = 31000;
    handler()->uploadGuideInfo();
}

bool GuideManager::isInDailyTaskGuide() { return step() >= 30000 && step() <= 34999; }

bool GuideManager::isInJWCGuide() { return step() >= 31000 && step() <= 31999; }

bool GuideManager::isInJXLGuide() { return step() >= 32000 && step() <= 32999; }

void GuideManager::repondToGameSceneEnterEvent() { handler()->respondToGameSceneOnEnter(); }

// Treated the same as the game scene entering: both re-run the handler's on-enter response.
void GuideManager::respondToShenjiangOneFinishEvent() { handler()->respondToGameSceneOnEnter(); }

void GuideManager::homeMenuEntered() { handler()->homeMenuEntered(); }

void GuideManager::homeShown() { handler()->homeShown(); }
