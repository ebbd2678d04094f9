#include "platform/CDSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/CDSoundEngine.h"
#include "platform/NotificationCenter.h"

namespace ccaudio {
namespace platform {

CDSoundSource::CDSoundSource(uint32_t sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine> soundEngine)
    : _sourceId(sourceId)
    , _sourceIndex(sourceIndex)
    , _engine(std::move(soundEngine))
{
    _preMuteGain = gain();
}

CDSoundSource::~CDSoundSource()
{
    if (auto engine = _engine.lock())
        engine->_soundSourcePreRelease(this);
}

float CDSoundSource::pitch() const
{
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    alGetError();
    return value;
}

void CDSoundSource::setPitch(float pitch)
{
    alSourcef(_sourceId, AL_PITCH, pitch);
    lastError_ = alGetError();
}

float CDSoundSource::pan() const
{
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    alGetError();
    return position[0];
}

void CDSoundSource::setPan(float pan)
{
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(_sourceId, AL_POSITION, position);
    lastError_ = alGetError();
}

float CDSoundSource::gain() const
{
    if (mute_)
        return _preMuteGain;
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    alGetError();
    return value;
}

void CDSoundSource::setGain(float gain)
{
    if (mute_) {
        _preMuteGain = gain;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gain);
    lastError_ = alGetError();
}

bool CDSoundSource::looping() const
{
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    alGetError();
    return value == AL_TRUE;
}

void CDSoundSource::setLooping(bool looping)
{
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    lastError_ = alGetError();
}

bool CDSoundSource::isPlaying() const
{
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    alGetError();
    return state == AL_PLAYING;
}

bool CDSoundSource::play()
{
    if (!enabled_)
        return false;
    alSourcePlay(_sourceId);
    lastError_ = alGetError();
    if (lastError_ != AL_NO_ERROR) {
        if (!alcGetCurrentContext())
            NotificationCenter::defaultCenter().postNotificationName(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::stop()
{
    alSourceStop(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::pause()
{
    alSourcePause(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::rewind()
{
    alSourceRewind(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setSoundId(int soundId)
{
    if (auto engine = _engine.lock())
        engine->_soundSourceAttachToBuffer(this, soundId);
}

float CDSoundSource::durationInSeconds() const
{
    auto engine = _engine.lock();
    return engine ? engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void CDSoundSource::setMute(bool mute)
{
    if (mute == mute_)
        return;
    if (mute) {
        _preMuteGain = gain();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        lastError_ = alGetError();
        mute_ = true;
    } else {
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled)
        stop();
}

} // namespace platform
} // namespace ccaudio
