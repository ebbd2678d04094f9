#pragma once

#include <map>

#include "Player/IGuideModel.h"
#include "UI/GuideFocus.h"

// A place on some screen that a tutorial spotlight can point at; 0 is none.
typedef int GuideLocationType;

// The tutorial's progress: the step, whether the main tutorial is done, whether a feature
// tutorial runs, the spotlight's location and the node or table row each screen offers for
// a location.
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

    // The node of the location (not retained), or the node of its row's cell now, or null;
    // null too once that node is gone.
    cc::CCNode* getFocusNodeForLocation(GuideLocationType location) const;
    const GuideFocus& getFocusForLocation(GuideLocationType location) const;
    void setFocusNodeForLocation(GuideLocationType location, cc::CCNode* node);
    void setFocusForLocation(GuideLocationType location, const GuideFocus& focus);
    // Every entry holding the focus points at nothing.
    void clearFocus(const GuideFocus& focus);

    int m_Step = 0;
    bool m_MainFinished = false;
    // No feature tutorial runs; feature tutorials do not advance while it is set.
    bool m_ExtraIdle = false;
    GuideLocationType m_CurrentFocusLocation = 0;

private:
    std::map<GuideLocationType, GuideFocus> m_Focuses;
};
