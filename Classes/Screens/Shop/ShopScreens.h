#pragma once

struct FlowScreens;

// Fills the flow's entry of the shop hub (the system bar's shop button), which leads to
// the summoning entrance, the brocade bags and the copper draw.
void installShopScreens(FlowScreens& screens);
