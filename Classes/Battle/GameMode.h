#pragma once

// The kind of battle being fought.
enum GameMode {
    kGameModeCampaign = 0,  // a campaign stage
    kGameModeLadder = 1,    // the challenge ladder
    kGameModeArena = 2,
    kGameModeInvasion = 3,  // defending the home
    kGameModeHunt = 4,
};
