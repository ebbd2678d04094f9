#include "support/ccUtils.h"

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

} // namespace cc
