#include "Screens/Hero/HeroScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"

void installHeroScreens(FlowScreens& screens)
{
    screens.heroTeamPanel = [](HeroTeamControlResponder* responder) -> TransitionDelegate* {
        HeroTeamControl* panel = HeroTeamControl::control();
        if (panel)
            panel->setResponder(responder);
        return panel;
    };
    screens.heroTablePanel = []() -> TransitionDelegate* {
        NPCAssetsTableControl* roster = NPCAssetsTableControl::control();
        if (roster)
            roster->updateTable();
        return roster;
    };
}
