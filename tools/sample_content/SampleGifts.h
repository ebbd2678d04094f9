#pragma once

// The gift codes of the sample world, invented for this repository: the stand-in server
// redeems them, and the sample layouts leave room to type them.

#include <cstdint>
#include <utility>
#include <vector>

namespace sample {

// What a gift code gives: currencies, heroes and souls of the sample heroes.
struct GiftCode {
    const char* code;
    int64_t ingots, coppers, pills;
    std::vector<unsigned> heroes;
    std::vector<std::pair<unsigned, int64_t>> souls;
};

const std::vector<GiftCode>& giftCodes();

} // namespace sample
