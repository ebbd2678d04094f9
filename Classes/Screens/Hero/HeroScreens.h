#pragma once

struct FlowScreens;

// Fills the flow's entries of the hero screens (the fight-team panel and the roster) and
// the links between the hero screens and the screens they open.
void installHeroScreens(FlowScreens& screens);
