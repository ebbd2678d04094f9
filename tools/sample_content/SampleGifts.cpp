/*
 * Holds the sample world's fixed gift codes in one static table, built on first call and returned
 * by reference.
 */
#include "SampleGifts.h"

namespace sample {

const std::vector<GiftCode>& giftCodes()
{
    static const std::vector<GiftCode> kCodes = {
        {"WELCOME2026", 250, 2000, 0, {}, {{104, 3}}},
        {"HEROPACK", 0, 0, 5, {105}, {}},
        {"COPPERRAIN", 0, 10000, 0, {}, {}},
    };
    return kCodes;
}

} // namespace sample
