#pragma once

struct FlowScreens;

// Fills the flow's entries of the result views (the victory and defeat panels, the
// chapter complete menu, the item reward and level-up popups) and gives the battle scene
// the pictured battle-end banner; the battle's other widgets stay as they were installed.
void installResultScreens(FlowScreens& screens);
