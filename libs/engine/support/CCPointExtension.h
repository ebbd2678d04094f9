#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

float ccpLength(const CCPoint& v);
float ccpDistance(const CCPoint& a, const CCPoint& b);
// (1, 0) for a zero vector.
CCPoint ccpNormalize(const CCPoint& v);
float ccpToAngle(const CCPoint& v);
CCPoint ccpFromSize(const CCSize& s);
// Signed angle from a to b, counter-clockwise positive.
float ccpAngleSigned(const CCPoint& a, const CCPoint& b);
// Unsigned angle between a and b, in [0, pi].
float ccpAngle(const CCPoint& a, const CCPoint& b);
// Bounds given in reverse order are swapped first.
float clampf(float value, float minInclusive, float maxInclusive);

} // namespace cc
