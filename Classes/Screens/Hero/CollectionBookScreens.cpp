/*
 * Registers the collection book entrance in the flow's panel table; each call builds a fresh
 * control from its layout.
 */
#include "Screens/Hero/CollectionBookScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Hero/JXLEntranceControl.h"

void installCollectionBookScreens(FlowScreens& screens)
{
    screens.panels["JXLEntranceControl"] = []() -> TransitionDelegate* { return JXLEntranceControl::control(); };
}
