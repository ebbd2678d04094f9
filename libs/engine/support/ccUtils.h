#pragma once

namespace cc {

// The smallest power of two >= x, in 32-bit arithmetic: 0 for 0 and for anything above 2^31.
unsigned long ccNextPOT(unsigned long x);

} // namespace cc
