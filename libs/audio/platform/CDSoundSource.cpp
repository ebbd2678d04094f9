/*
 * Wraps one OpenAL source that a caller keeps, setting and reading its pitch, pan, gain and
 * looping, and driving play, stop, pause and rewind. Every OpenAL call runs under EngineLock,
 * which holds the engine's recursive load mutex so that a worker-thread load never sees this
 * voice's error state. Setters record alGetError in lastError_, while getters only drain it. Mute
 * is handled here: the gain is parked in _preMuteGain and the source is set to 0, and gain() and
 * setGain() work on the parked value until unmute. The engine is reached only through a weak
 * pointer, so calls still run after it is gone, just without the lock.
 */
#include "platform/CDSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/CDSoundEngine.h"
#include "platform/NotificationCenter.h"

namespace ccaudio {
namespace platform {

// The engine's worker thread loads buffers and checks OpenAL's per-context
// error slot meanwhile: a voice's calls must not land in between.
struct CDSoundSource::EngineLock {
    explicit EngineLock(const std::weak_ptr<CDSoundEngine>& weakEngine)
        : engine(weakEngine.lock())
    {
        // If the engine no longer exists, the lock stays empty and the OpenAL calls run without
        // it.
        if (engine)
            lock = std::unique_lock<std::recursive_mutex>(engine->_mutexBufferLoad);
    }
    std::shared_ptr<CDSoundEngine> engine;
    // Declared after engine, so it is destroyed first: the mutex is unlocked while the shared_ptr
    // still keeps the engine, and with it the mutex, alive.
    std::unique_lock<std::recursive_mutex> lock;
};

CDSoundSource::CDSoundSource(uint32_t sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine> soundEngine)
    : _sourceId(sourceId)
    , _sourceIndex(sourceIndex)
    , _engine(std::move(soundEngine))
{
    // mute_ is still false here, so this reads the source's real OpenAL gain.
    _preMuteGain = gain();
}

CDSoundSource::~CDSoundSource()
{
    // Hands the voice back to the engine's rotation; this is skipped when the engine no longer
    // exists.
    if (auto engine = _engine.lock())
        engine->_soundSourcePreRelease(this);
}

float CDSoundSource::pitch() const
{
    EngineLock guard(_engine);
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    // Clears the error slot so that a failed query is not picked up by the next setter's check;
    // const getters leave lastError_ untouched.
    alGetError();
    return value;
}

void CDSoundSource::setPitch(float pitch)
{
    EngineLock guard(_engine);
    alSourcef(_sourceId, AL_PITCH, pitch);
    lastError_ = alGetError();
}

float CDSoundSource::pan() const
{
    EngineLock guard(_engine);
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    alGetError();
    // Pan is only the x coordinate; setPan puts y and z at 0.
    return position[0];
}

void CDSoundSource::setPan(float pan)
{
    EngineLock guard(_engine);
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(_sourceId, AL_POSITION, position);
    lastError_ = alGetError();
}

float CDSoundSource::gain() const
{
    EngineLock guard(_engine);
    // While muted, the source sits at gain 0, so the parked value is the one callers see.
    if (mute_)
        return _preMuteGain;
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    alGetError();
    return value;
}

void CDSoundSource::setGain(float gain)
{
    EngineLock guard(_engine);
    if (mute_) {
        // Stored for unmute; the source itself stays at 0.
        _preMuteGain = gain;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gain);
    lastError_ = alGetError();
}

bool CDSoundSource::looping() const
{
    EngineLock guard(_engine);
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    alGetError();
    return value == AL_TRUE;
}

void CDSoundSource::setLooping(bool looping)
{
    EngineLock guard(_engine);
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    lastError_ = alGetError();
}

bool CDSoundSource::isPlaying() const
{
    EngineLock guard(_engine);
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    alGetError();
    return state == AL_PLAYING;
}

bool CDSoundSource::play()
{
    EngineLock guard(_engine);
    if (!enabled_)
        return false;
    alSourcePlay(_sourceId);
    lastError_ = alGetError();
    if (lastError_ != AL_NO_ERROR) {
        // A failed play with no current context is broadcast as kCDN_BadAlContext, on the calling
        // thread.
        if (!alcGetCurrentContext())
            NotificationCenter::defaultCenter().postNotificationName(kCDN_BadAlContext);
        return false;
    }
    return true;
}

bool CDSoundSource::stop()
{
    EngineLock guard(_engine);
    alSourceStop(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::pause()
{
    EngineLock guard(_engine);
    alSourcePause(_sourceId);
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::rewind()
{
    EngineLock guard(_engine);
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
    // Answers -1 when the engine is gone.
    return engine ? engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void CDSoundSource::setMute(bool mute)
{
    EngineLock guard(_engine);
    if (mute == mute_)
        return;
    if (mute) {
        // Read before mute_ is set, so gain() returns the real source gain, e.g. 0.7, which
        // setMute(false) later restores.
        _preMuteGain = gain();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        lastError_ = alGetError();
        mute_ = true;
    } else {
        // Cleared first so that setGain writes to OpenAL instead of only parking the value; the
        // recursive mutex lets setGain lock again.
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // stop() takes the engine lock itself; play() refuses to start while disabled.
    if (!enabled)
        stop();
}

} // namespace platform
} // namespace ccaudio
