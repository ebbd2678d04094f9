/*
 * Vector helpers on CCPoint (length, distance, normalizing, angles) and a float clamp.
 */
#include "support/CCPointExtension.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace cc {

float ccpLength(const CCPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float ccpDistance(const CCPoint& a, const CCPoint& b)
{
    // This is the length of the difference, so swapping a and b gives the same result.
    return ccpLength(a - b);
}

CCPoint ccpNormalize(const CCPoint& v)
{
    const float length = ccpLength(v);
    if (length == 0.0f) {
        return CCPoint(1.0f, 0.0f);
    }
    return v / length;
}

float ccpToAngle(const CCPoint& v)
{
    return std::atan2(v.y, v.x);
}

CCPoint ccpFromSize(const CCSize& s)
{
    return CCPoint(s.width, s.height);
}

float ccpAngleSigned(const CCPoint& a, const CCPoint& b)
{
    return a.getAngle(b);
}

float ccpAngle(const CCPoint& a, const CCPoint& b)
{
    const CCPoint na = ccpNormalize(a);
    const CCPoint nb = ccpNormalize(b);
    // Rounding can push the dot product of parallel unit vectors just past 1, where acos is NaN.
    const float dot = std::clamp(na.x * nb.x + na.y * nb.y, -1.0f, 1.0f);
    const float angle = std::acos(dot);
    // Angles below FLT_EPSILON are reported as exactly 0, so near-parallel vectors give 0.
    if (std::fabs(angle) < FLT_EPSILON) {
        return 0.0f;
    }
    return angle;
}

float clampf(float value, float minInclusive, float maxInclusive)
{
    if (minInclusive > maxInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    // With the bounds ordered, clampf(5, 10, 0) works on [0, 10] and returns 5. A value equal to
    // the upper bound fails both tests and returns maxInclusive, and so does a NaN value.
    if (value < minInclusive) {
        return minInclusive;
    }
    if (value < maxInclusive) {
        return value;
    }
    return maxInclusive;
}

} // namespace cc
