#pragma once

struct FlowScreens;
class JWCPlayer;

// Fills the flow's entries of the arena: its page ("ContestStartControl") and its result
// menu.
void installArenaScreens(FlowScreens& screens);

// The player popup over an arena entry (its team and details).
void showArenaPlayerDetail(const JWCPlayer& entry);
