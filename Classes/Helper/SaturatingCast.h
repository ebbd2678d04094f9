#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// Floating-point values to integers truncated toward zero, saturating at the range of
// the target type; NaN gives 0. Plain casts of out-of-range values are undefined, and
// such values come from data files, scripts and server replies.
template <class Int>
inline Int saturatingCast(double value)
{
    static_assert(std::numeric_limits<Int>::is_integer, "integer target");
    if (std::isnan(value))
        return 0;
    // Both bounds are exact powers of two (or 0) as doubles.
    const double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    const double upperBound = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (value <= lowest)
        return std::numeric_limits<Int>::min();
    if (value >= upperBound)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// A double narrowed to float, clamped to the finite float range; NaN gives 0.
inline float saturatingFloat(double value)
{
    if (std::isnan(value))
        return 0.0f;
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}
