#pragma once

struct FlowScreens;

// Fills the flow's entries of the equipment screens: the equipment page among the home
// menu's panels.
void installEquipmentScreens(FlowScreens& screens);
