#pragma once

namespace ccaudio {
namespace platform {

// Interpolation curves.
constexpr int kCDInterpolationLinear = 0;
constexpr int kCDInterpolationSCurve = 1;
constexpr int kCDInterpolationExponential = 2;

// Maps a progress t from 0 to 1 onto a value from start to end along a curve.
class CDFloatInterpolator {
public:
    CDFloatInterpolator(int interpolationType, float startVal, float endVal);

    float interpolate(float t) const;

    float start() const { return start_; }
    void setStart(float start) { start_ = start; }
    float end() const { return end_; }
    void setEnd(float end) { end_ = end; }
    int interpolationType() const { return interpolationType_; }
    void setInterpolationType(int type) { interpolationType_ = type; }

private:
    float start_;
    float end_;
    int interpolationType_;
};

} // namespace platform
} // namespace ccaudio
