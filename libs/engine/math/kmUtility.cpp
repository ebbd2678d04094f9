/*
 * Squaring, and degree-to-radian conversion done in double and rounded to float.
 */
#include "math/kmUtility.h"

#include <cmath>

namespace cc {

float kmSQR(float x)
{
    return x * x;
}

float kmDegreesToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * (M_PI / 180.0));
}

} // namespace cc
