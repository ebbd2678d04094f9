#pragma once

namespace cc {

// The smallest power of two >= x, in 32-bit arithmetic: 0 for 0 and for anything above 2^31.
unsigned long ccNextPOT(unsigned long x);

// The value toward zero as an int, held at the ends of int's range; NaN gives 0. For
// numbers from outside data, whose plain conversion is undefined past that range.
int ccSaturatedInt(double value);

} // namespace cc
