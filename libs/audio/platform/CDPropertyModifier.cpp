/*
 * Sets up a modifier and applies each step of progress. init builds a fresh interpolator from the
 * curve type and values. The setters keep the stored values and that interpolator in step. modify
 * turns a progress into a property write through the virtual hooks that subclasses supply.
 */
#include "platform/CDPropertyModifier.h"


namespace ccaudio {
namespace platform {

CDPropertyModifier::CDPropertyModifier(std::shared_ptr<void> target, int interpolationType, float startVal, float endVal)
{
    init(std::move(target), interpolationType, startVal, endVal);
}

CDPropertyModifier::~CDPropertyModifier() = default;

void CDPropertyModifier::init(std::shared_ptr<void> target, int interpolationType, float startVal, float endVal)
{
    target_ = std::move(target);
    startValue_ = startVal;
    endValue_ = endVal;
    interpolator_ = std::make_unique<CDFloatInterpolator>(interpolationType, startVal, endVal);
    stopTargetWhenComplete_ = false;
}

// The stored value and the interpolator change together, because modify reads endValue_ directly
// at completion and the interpolator for every earlier step.
void CDPropertyModifier::setStartValue(float startValue)
{
    startValue_ = startValue;
    interpolator_->setStart(startValue);
}

void CDPropertyModifier::setEndValue(float endValue)
{
    endValue_ = endValue;
    interpolator_->setEnd(endValue);
}

void CDPropertyModifier::modify(float t)
{
    // Progress below 1 goes through the curve, including values below 0. At 1 or beyond, the exact
    // end value is written, whatever the curve would give, and only then may the target be
    // stopped.
    if (t < 1.0f) {
        _setTargetProperty(interpolator_->interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_)
        _stopTarget();
}

} // namespace platform
} // namespace ccaudio
