/*
 * Computes a value between start and end for a progress t, following the linear, S-curve or
 * exponential curve selected by the type.
 */
#include "platform/CDFloatInterpolator.h"

#include <cmath>

namespace ccaudio {
namespace platform {

CDFloatInterpolator::CDFloatInterpolator(int interpolationType, float startVal, float endVal)
    : start_(startVal)
    , end_(endVal)
    , interpolationType_(interpolationType)
{
}

float CDFloatInterpolator::interpolate(float t) const
{
    // Any t of 1 or more, and NaN, returns end exactly.
    if (!(t < 1.0f))
        return end_;
    const float s = start_;
    const float e = end_;
    switch (interpolationType_) {
    case kCDInterpolationLinear:
        return s + (e - s) * t;
    case kCDInterpolationSCurve: {
        const double td = t;
        // Smoothstep 3t²−2t³: t=0.5 gives exactly halfway.
        return s + (e - s) * static_cast<float>(td * td * (3.0 - 2.0 * td));
    }
    case kCDInterpolationExponential:
        if (e > s) {
            // The rising curve returns start exactly at t=0; at t=0.5 the delta is 2^-5−0.001,
            // about 0.0303.
            const float delta = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
            return s + (e - s) * delta;
        }
        return s + (e - s) * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
        // An unknown type yields 0.
        return 0.0f;
    }
}

} // namespace platform
} // namespace ccaudio
