#pragma once

#include "base_nodes/CCNode.h"

// A row of star sprites for a card's quality, centred on the node's middle.
class SunMoonStarControl : public cc::CCNode {
public:
    static SunMoonStarControl* control();

    // Qualities 1 to 4 give 2 to 5 stars, any other none.
    void showQualityStar(int quality, bool upgrade);
    // Stars overlap by a fifth of their width; upgrade stars when the flag is set.
    void showStars(int count, bool upgrade);
};
