/*
 * Registers under "EquipAssetsTableControl" a factory that builds the equipment page among the
 * flow's panels.
 */
#include "Screens/Equipment/EquipmentScreens.h"

#include "Flow/FlowScreens.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"

void installEquipmentScreens(FlowScreens& screens)
{
    screens.panels["EquipAssetsTableControl"] = []() -> TransitionDelegate* { return EquipAssetsTableControl::control(); };
}
