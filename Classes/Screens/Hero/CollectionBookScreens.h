#pragma once

struct FlowScreens;

// Fills the flow's entry of the hero collection book's entrance ("JXLEntranceControl").
void installCollectionBookScreens(FlowScreens& screens);
