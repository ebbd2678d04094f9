#pragma once

#include <map>

#include "cocoa/CCWeakRef.h"
#include "Player/IGuideModel.h"

namespace cc {
class CCNode;
}

// A place on some screen that a tutorial spotlight can point at; 0 is none.
typedef int GuideLocationType;

// The tutorial's progress: the step, whether the main tutorial is done, whether a feature
// tutorial runs, the spotlight's location and the node each screen offers for a location.
// Only the step and the main-finished flag are stored (on the server).
class GuideModel : public IGuideModel {
public:
    // Location shown without the spotlight's arrow.
    static const GuideLocationType kLocationWithoutArrow = 13;
    // The summon step: handling it waits for the summoning's end.
    static const GuideLocationType kLocationSummon = 14;
    // A recruit's way: the fight team's first and second empty place, then the first
    // hero's button in the list of those who may join. Each is offered only while the
    // account holds a hero ready to join.
    static const GuideLocationType kLocationFirstPlaceholder = 10;
    static const GuideLocationType kLocationFirstHero = 11;
    static const GuideLocationType kLocationSecondPlaceholder = 26;
    static bool needsReadyHero(GuideLocationType location)
    {
        return location == kLocationFirstPlaceholder || location == kLocationFirstHero ||
               location == kLocationSecondPlaceholder;
    }

    // The model installed in the game data manager, installed on first use.
    static GuideModel* sharedModel();
    // The installed model, without making one (null when there is none).
    static GuideModel* existingModel();

    void reset() override;

    // The node of the location (not retained), or null; null too once that node is gone.
    cc::CCNode* getFocusNodeForLocation(GuideLocationType location) const;
    void setFocusNodeForLocation(GuideLocationType location, cc::CCNode* node);
    // Every entry holding the node is set to null.
    void clearFocusNode(cc::CCNode* node);

    int m_Step = 0;
    bool m_MainFinished = false;
    // No feature tutorial runs; feature tutorials do not advance while it is set.
    bool m_ExtraIdle = false;
    GuideLocationType m_CurrentFocusLocation = 0;

private:
    std::map<GuideLocationType, cc::CCWeakRef<cc::CCNode>> m_FocusNodes;
};
