#pragma once

#include <cstdint>

#include "Network/BattleResult.h"

// What the campaign finish request reads of a battle: the server's battle id and the
// outcome. The battle's own record of a battle provides it.
class FinishAnabasisSource {
public:
    virtual ~FinishAnabasisSource() {}
    virtual uint64_t getAnabasisID() const = 0;
    virtual const BattleResult& getBattleResult() const = 0;
};
