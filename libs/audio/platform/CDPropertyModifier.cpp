#include "platform/CDPropertyModifier.h"

#include "platform/CDLongAudioSource.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"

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
    if (t < 1.0f) {
        _setTargetProperty(interpolator_->interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_)
        _stopTarget();
}

CDLongAudioSourceFader::CDLongAudioSourceFader(std::shared_ptr<CDLongAudioSource> target, int interpolationType,
                                               float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
    , source_(std::move(target))
{
}

void CDLongAudioSourceFader::init(std::shared_ptr<CDLongAudioSource> target, int interpolationType, float startVal,
                                  float endVal)
{
    CDPropertyModifier::init(target, interpolationType, startVal, endVal);
    source_ = std::move(target);
}

const std::type_info& CDLongAudioSourceFader::_allowableType() const
{
    return typeid(CDLongAudioSource);
}

void CDLongAudioSourceFader::_setTargetProperty(float value)
{
    if (auto* source = targetAs(source_))
        source->setVolume(value);
}

float CDLongAudioSourceFader::_getTargetProperty() const
{
    auto* source = targetAs(source_);
    return source ? source->volume() : 0.0f;
}

void CDLongAudioSourceFader::_stopTarget()
{
    if (auto* source = targetAs(source_))
        source->pause();
}

CDSoundSourceFader::CDSoundSourceFader(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal,
                                       float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
    , source_(std::move(target))
{
}

void CDSoundSourceFader::init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal,
                              float endVal)
{
    CDPropertyModifier::init(target, interpolationType, startVal, endVal);
    source_ = std::move(target);
}

const std::type_info& CDSoundSourceFader::_allowableType() const
{
    return typeid(CDSoundSource);
}

void CDSoundSourceFader::_setTargetProperty(float value)
{
    if (auto* source = targetAs(source_))
        source->setGain(value);
}

float CDSoundSourceFader::_getTargetProperty() const
{
    auto* source = targetAs(source_);
    return source ? source->gain() : 0.0f;
}

void CDSoundSourceFader::_stopTarget()
{
    if (auto* source = targetAs(source_))
        source->stop();
}

CDSoundSourcePanner::CDSoundSourcePanner(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal,
                                        float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
    , source_(std::move(target))
{
}

void CDSoundSourcePanner::init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal)
{
    CDPropertyModifier::init(target, interpolationType, startVal, endVal);
    source_ = std::move(target);
}

const std::type_info& CDSoundSourcePanner::_allowableType() const
{
    return typeid(CDSoundSource);
}

void CDSoundSourcePanner::_setTargetProperty(float value)
{
    if (auto* source = targetAs(source_))
        source->setPan(value);
}

float CDSoundSourcePanner::_getTargetProperty() const
{
    auto* source = targetAs(source_);
    return source ? source->pan() : 0.0f;
}

void CDSoundSourcePanner::_stopTarget()
{
    if (auto* source = targetAs(source_))
        source->stop();
}

CDSoundSourcePitchBender::CDSoundSourcePitchBender(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal,
                                                  float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
    , source_(std::move(target))
{
}

void CDSoundSourcePitchBender::init(std::shared_ptr<CDSoundSource> target, int interpolationType, float startVal, float endVal)
{
    CDPropertyModifier::init(target, interpolationType, startVal, endVal);
    source_ = std::move(target);
}

const std::type_info& CDSoundSourcePitchBender::_allowableType() const
{
    return typeid(CDSoundSource);
}

void CDSoundSourcePitchBender::_setTargetProperty(float value)
{
    if (auto* source = targetAs(source_))
        source->setPitch(value);
}

float CDSoundSourcePitchBender::_getTargetProperty() const
{
    auto* source = targetAs(source_);
    return source ? source->pitch() : 0.0f;
}

void CDSoundSourcePitchBender::_stopTarget()
{
    if (auto* source = targetAs(source_))
        source->stop();
}

CDSoundEngineFader::CDSoundEngineFader(std::shared_ptr<CDSoundEngine> target, int interpolationType, float startVal,
                                       float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
    , engine_(std::move(target))
{
}

void CDSoundEngineFader::init(std::shared_ptr<CDSoundEngine> target, int interpolationType, float startVal,
                              float endVal)
{
    CDPropertyModifier::init(target, interpolationType, startVal, endVal);
    engine_ = std::move(target);
}

const std::type_info& CDSoundEngineFader::_allowableType() const
{
    return typeid(CDSoundEngine);
}

void CDSoundEngineFader::_setTargetProperty(float value)
{
    if (auto* engine = targetAs(engine_))
        engine->setMasterGain(value);
}

float CDSoundEngineFader::_getTargetProperty() const
{
    auto* engine = targetAs(engine_);
    return engine ? engine->masterGain() : 0.0f;
}

void CDSoundEngineFader::_stopTarget()
{
    if (auto* engine = targetAs(engine_))
        engine->stopAllSounds();
}

} // namespace platform
} // namespace ccaudio
