#pragma once

#include <memory>
#include <typeinfo>

#include "platform/CDFloatInterpolator.h"
#include "platform/CDLongAudioSource.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"

namespace ccaudio {
namespace platform {

// Changes one numeric property of an audio object from a start value to an end
// value as the caller drives a progress from 0 to 1, and may stop the object at
// the end: the building block of fades. Keeps no time of its own. The base
// accepts any object and changes nothing; subclasses name their property.
class CDPropertyModifier {
public:
    CDPropertyModifier(std::shared_ptr<void> target, int interpolationType, float startVal, float endVal);
    virtual ~CDPropertyModifier();
    CDPropertyModifier(const CDPropertyModifier&) = delete;
    CDPropertyModifier& operator=(const CDPropertyModifier&) = delete;

    // Replaces target, curve and values; clears stopTargetWhenComplete.
    void init(std::shared_ptr<void> target, int interpolationType, float startVal, float endVal);
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float startValue);
    float endValue() const { return endValue_; }
    void setEndValue(float endValue);
    int interpolationType() const { return interpolator_->interpolationType(); }
    void setInterpolationType(int interpolationType) { interpolator_->setInterpolationType(interpolationType); }
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }
    const std::shared_ptr<void>& target() const { return target_; }

    // The kind of object the subclass changes.
    virtual const std::type_info& _allowableType() const { return typeid(void); }

protected:
    virtual void _setTargetProperty(float value) { (void)value; }
    virtual float _getTargetProperty() const { return 0.0f; }
    virtual void _stopTarget() {}

    // The typed target of a subclass, while it is still the modifier's target.
    template <class T>
    T* targetAs(const std::shared_ptr<T>& typed) const
    {
        return typed && static_cast<const void*>(typed.get()) == target_.get() ? typed.get() : nullptr;
    }

private:
    std::unique_ptr<CDFloatInterpolator> interpolator_;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    std::shared_ptr<void> target_;
    bool stopTargetWhenComplete_ = false;
};

// What every typed modifier shares: it keeps its target typed as well, answers the
// target's type, and reaches the property through the target's getter and setter and
// stops it with the given operation.
template <class Target, auto Get, auto Set, auto Stop>
class CDTargetPropertyModifier : public CDPropertyModifier {
public:
    CDTargetPropertyModifier(std::shared_ptr<Target> target, int interpolationType, float startVal, float endVal)
        : CDPropertyModifier(target, interpolationType, startVal, endVal), typed_(std::move(target))
    {
    }
    void init(std::shared_ptr<Target> target, int interpolationType, float startVal, float endVal)
    {
        CDPropertyModifier::init(target, interpolationType, startVal, endVal);
        typed_ = std::move(target);
    }
    const std::type_info& _allowableType() const override { return typeid(Target); }

protected:
    void _setTargetProperty(float value) override
    {
        if (Target* target = targetAs(typed_))
            (target->*Set)(value);
    }
    float _getTargetProperty() const override
    {
        Target* target = targetAs(typed_);
        return target ? (target->*Get)() : 0.0f;
    }
    void _stopTarget() override
    {
        if (Target* target = targetAs(typed_))
            (target->*Stop)();
    }

private:
    std::shared_ptr<Target> typed_;
};

// A music channel's volume; pauses the channel at the end.
class CDLongAudioSourceFader : public CDTargetPropertyModifier<CDLongAudioSource, &CDLongAudioSource::volume,
                                                               &CDLongAudioSource::setVolume, &CDLongAudioSource::pause> {
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

// A kept voice's gain; stops the voice at the end.
class CDSoundSourceFader
    : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::gain, &CDSoundSource::setGain, &CDSoundSource::stop> {
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

// A kept voice's pan; stops the voice at the end.
class CDSoundSourcePanner
    : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::pan, &CDSoundSource::setPan, &CDSoundSource::stop> {
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

// A kept voice's pitch; stops the voice at the end.
class CDSoundSourcePitchBender : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::pitch,
                                                                 &CDSoundSource::setPitch, &CDSoundSource::stop> {
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

// The effect engine's master gain; stops all its sounds at the end.
class CDSoundEngineFader : public CDTargetPropertyModifier<CDSoundEngine, &CDSoundEngine::masterGain,
                                                           &CDSoundEngine::setMasterGain, &CDSoundEngine::stopAllSounds> {
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

} // namespace platform
} // namespace ccaudio
