#pragma once

struct FlowScreens;

// Fills the flow's registry with the daily modes' screens (the hub, the ladder's pages
// and result menu, the invasion's and the hunt's result menus) and lets the battle scene's
// layout hold the modes' panels.
void installModeScreens(FlowScreens& screens);
