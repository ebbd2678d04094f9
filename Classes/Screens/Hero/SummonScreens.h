#pragma once

struct FlowScreens;

// Fills the flow's entries of the summoning: the effect of a draw of several heroes and
// the one presenting a single new hero (a draw of one, or a recruit from souls).
void installSummonScreens(FlowScreens& screens);
