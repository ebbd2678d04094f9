#pragma once

#include <cstdint>

// The player's progress in the challenge ladder.
struct GGZJChallengeInfo {
    void reset() { *this = GGZJChallengeInfo(); }

    int stage = 0;  // the ladder stage reached
    int64_t score = 0;
    int64_t rank = 0;
    int tokens = 0;
};
