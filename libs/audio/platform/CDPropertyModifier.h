#pragma once

#include <memory>
#include <typeinfo>

#include "platform/CDFloatInterpolator.h"

namespace ccaudio {
namespace platform {

class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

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

// A music channel's volume; pauses the channel at the end.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(std::shared_ptr<CDLongAudioSource> target, int interpolationType, float startVal, float endVal);
    void init(std::shared_ptr<CDLongAudioSource> target, int interpolationType, float startVal, float endVal);
    const std::type_info& _allowableType() const override;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDLongAudioSource> source_;
};

// A kept voice's gain; stops the voice at the end.
class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    void init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    const std::type_info& _allowableType() const override;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> source_;
};

// A kept voice's pan; stops the voice at the end.
class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    void init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    const std::type_info& _allowableType() const override;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> source_;
};

// A kept voice's pitch; stops the voice at the end.
class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    void init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal);
    const std::type_info& _allowableType() const override;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> source_;
};

// The effect engine's master gain; stops all its sounds at the end.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(std::shared_ptr<CDSoundEngine> target, int interpolationType, float startVal, float endVal);
    void init(std::shared_ptr<CDSoundEngine> target, int interpolationType, float startVal, float endVal);
    const std::type_info& _allowableType() const override;

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundEngine> engine_;
};

} // namespace platform
} // namespace ccaudio
