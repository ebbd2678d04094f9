#pragma once

#include <cstdint>

// One row of the soul list: a hero model's souls against what recruiting it takes.
class NPCSoulInfoModel {
public:
    virtual ~NPCSoulInfoModel() {}

    // The model's default quality and its recruit count. A quality without a recruit
    // count (0) is recruitable from the first soul owned.
    static NPCSoulInfoModel forModel(unsigned int modelId, uint64_t owned);
    // Recruitable first, then the higher quality, then more souls.
    static bool comp(const NPCSoulInfoModel& a, const NPCSoulInfoModel& b);

    // Souls still missing; 0 once enough are owned.
    uint64_t missing() const { return needed > owned ? needed - owned : 0; }

    uint32_t modelId = 0;
    int32_t quality = 0;
    uint64_t owned = 0;
    uint64_t needed = 0;
    bool recruitable = false;
};
