#pragma once

#include <cstdint>

// The outcome of a campaign battle as the finish request reports it.
class BattleResult {
public:
    BattleResult() {}
    virtual ~BattleResult() {}

    uint64_t copper = 0;  // gained in the battle
    int result = 0;       // 1 or 2 lost, 3 or 4 won
};
