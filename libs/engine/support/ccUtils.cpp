#include "support/ccUtils.h"

#include <climits>
#include <cstdint>

namespace cc {

unsigned long ccNextPOT(unsigned long x)
{
    // unsigned long is 64 bits here; no 32-bit power of two can hold anything larger.
    if (x > 0x80000000ul) {
        return 0;
    }
    uint32_t v = static_cast<uint32_t>(x) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<uint32_t>(v + 1u);
}

int ccSaturatedInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace cc
