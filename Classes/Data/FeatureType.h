#pragma once

// Features the player level opens (the feature gates of "open.lua").
enum FeatureType {
    kFeatureJXLFirstVolume = 1,   // hero collection book, first volume
    kFeatureJWC = 2,              // arena
    kFeatureNMRQ = 3,             // invasion defence
    kFeatureXTDW = 4,             // hunt
    kFeatureGGZJ = 5,             // challenge ladder
    kFeatureJXLSecondVolume = 6,  // hero collection book, second volume
    kFeatureHeroEvolve = 7,
    kFeatureHeroXiejia = 8,       // hero dismantling
};
