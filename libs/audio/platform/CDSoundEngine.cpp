/*
 * Plays short sounds through OpenAL. It opens a device and context, makes a fixed set of voices
 * (OpenAL sources) and a growable table of buffers indexed by sound id, and loads PCM into those
 * buffers. Voices are split into consecutive groups; playSound and soundSourceForSound ask a group
 * for a voice in round-robin order, skipping voices locked by a kept CDSoundSource. Buffers,
 * voices and gain are guarded by one recursive mutex, so public methods may call one another while
 * holding it. Loader threads are kept and joined before the context is torn down.
 */
#include "platform/CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>

#include "host/audio/AudioDevice.h"

#include "platform/CDAsynchBufferLoader.h"
#include "platform/CDOpenALSupport.h"
#include "platform/CDSoundSource.h"
#include "platform/CDUtilities.h"
#include "platform/NotificationCenter.h"

namespace ccaudio {
namespace platform {
namespace {

// The mixer rate is shared by every engine in the process. setMixerSampleRate affects only engines
// created after the call, because the rate is read in _initOpenAL.
bool s_mixerRateSet = false;
float s_mixerSampleRate = 44100.0f;

using MixerOutputRateProc = ALvoid (*)(const ALdouble);
// The extension function is looked up once per process. When it is absent the pointer stays null
// and later engines don't look again.
bool s_mixerProcLookedUp = false;
MixerOutputRateProc s_mixerOutputRate = nullptr;

ALCcontext* alContext(void* context)
{
    return static_cast<ALCcontext*>(context);
}

} // namespace

std::shared_ptr<CDSoundEngine> CDSoundEngine::create()
{
    return std::shared_ptr<CDSoundEngine>(new CDSoundEngine());
}

void CDSoundEngine::setMixerSampleRate(float sampleRate)
{
    s_mixerRateSet = true;
    s_mixerSampleRate = sampleRate;
}

CDSoundEngine::CDSoundEngine()
{
    asynchLoadProgress_ = 0.0f;
    bufferTotal_ = kInitialBufferTotal;
    _buffers.resize(kInitialBufferTotal);
    // When OpenAL can't start, the engine stays non-functioning and loads and plays refuse.
    // Otherwise all voices go into a single group 0, and the listener gain read here becomes the
    // saved pre-mute gain.
    if (_initOpenAL()) {
        const int counts[1] = {sourceTotal_};
        _setUpSourceGroups(counts, 1);
        functioning_ = true;
        _preMuteGain = masterGain();
        mute_ = false;
        enabled_ = true;
        _testGetGain();
    } else {
        functioning_ = false;
    }
}

CDSoundEngine::~CDSoundEngine()
{
    {
        // Loader threads hold a pointer to this engine, so they are joined before any OpenAL name
        // is deleted.
        std::lock_guard<std::mutex> lock(m_loaderMutex);
        for (std::thread& loader : m_loaders) {
            if (loader.joinable())
                loader.join();
        }
        m_loaders.clear();
    }
    if (!context)
        return;
    // Tear down this engine's own names even if another context is current.
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(alContext(context));
    stopAllSounds();
    _sourceGroups.clear();
    for (SourceInfo& source : _sources) {
        if (!source.usable)
            continue;
        alSourcei(source.sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &source.sourceId);
    }
    for (BufferInfo& buffer : _buffers)
        alDeleteBuffers(1, &buffer.bufferId);
    alGetError();
    // The previously current context is restored, except when it was this context, which is
    // destroyed next; then no context is left current.
    alcMakeContextCurrent(previous == alContext(context) ? nullptr : previous);
    alcDestroyContext(alContext(context));
    host::AudioDevice::release(static_cast<ALCdevice*>(device));
}

bool CDSoundEngine::_initOpenAL()
{
    context = nullptr;
    host::AudioDevice::quietLibraries();
    if (!s_mixerRateSet)
        s_mixerSampleRate = 44100.0f;
    if (!s_mixerProcLookedUp) {
        s_mixerProcLookedUp = true;
        s_mixerOutputRate = reinterpret_cast<MixerOutputRateProc>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    }
    if (s_mixerOutputRate)
        s_mixerOutputRate(s_mixerSampleRate);

    ALCdevice* newDevice = host::AudioDevice::acquire();
    if (!newDevice)
        return false;
    // Without that extension (OpenAL Soft) a configured rate is asked of the context.
    const ALCint rateAttributes[] = {ALC_FREQUENCY, static_cast<ALCint>(s_mixerSampleRate), 0};
    // Example: after setMixerSampleRate(22050) on a system without the extension, the context is
    // created with ALC_FREQUENCY 22050. An unset rate or a rate below 1 leaves the device default.
    const bool askRate = !s_mixerOutputRate && s_mixerRateSet && s_mixerSampleRate >= 1.0f;
    ALCcontext* newContext = alcCreateContext(newDevice, askRate ? rateAttributes : nullptr);
    if (!newContext) {
        // No context means no sound at all: not functioning.
        host::AudioDevice::release(newDevice);
        return false;
    }
    device = newDevice;
    context = newContext;
    alcMakeContextCurrent(newContext);
    // Buffer names and voices are made only after the context is current, because OpenAL names
    // belong to the current context.
    _generateBuffers(0, bufferTotal_ - 1);
    _generateSources();
    alGetError();
    return true;
}

// Fills slots startIndex through endIndex inclusive with fresh names. A slot whose name couldn't
// be made is marked failed, not empty, so isLoaded rejects it, and loading into it goes through
// unloadBuffer, which makes a new name.
void CDSoundEngine::_generateBuffers(int startIndex, int endIndex)
{
    for (int i = startIndex; i <= endIndex; ++i) {
        BufferInfo& buffer = _buffers[static_cast<size_t>(i)];
        ALuint name = 0;
        alGenBuffers(1, &name);
        buffer.bufferId = name;
        buffer.bufferData = nullptr;
        buffer.bufferState = alGetError() == AL_NO_ERROR ? kBufferEmpty : kBufferFailed;
    }
}

// Makes voices one at a time until kMaxSources or the first failure. A name that won't take
// AL_BUFFER 0 is deleted and counts as a failure. Slots past sourceTotal_ are marked unusable,
// which every loop over _sources checks.
void CDSoundEngine::_generateSources()
{
    sourceTotal_ = 0;
    alGetError();
    while (sourceTotal_ < kMaxSources) {
        SourceInfo& source = _sources[static_cast<size_t>(sourceTotal_)];
        ALuint name = 0;
        alGenSources(1, &name);
        if (alGetError() != AL_NO_ERROR)
            break;
        alSourcei(name, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &name);
            alGetError();
            break;
        }
        source.sourceId = name;
        source.attachedBufferId = 0;
        source.usable = true;
        ++sourceTotal_;
    }
    for (int i = sourceTotal_; i < kMaxSources; ++i)
        _sources[static_cast<size_t>(i)].usable = false;
}

// Sets the gain to 0, then to 0.7, and reads it back. getGainWorks_ is true only if the read
// returns the value just set. With no voices it stays false.
void CDSoundEngine::_testGetGain()
{
    getGainWorks_ = false;
    if (sourceTotal_ == 0)
        return;
    const ALuint source = _sources[0].sourceId;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat value = 0.0f;
    alGetSourcef(source, AL_GAIN, &value);
    getGainWorks_ = value == 0.7f;
    alGetError();
}

bool CDSoundEngine::_setUpSourceGroups(const int* counts, int total)
{
    if (total < 0)
        return false;
    std::vector<SourceGroup> groups(static_cast<size_t>(total));
    int nextVoice = 0;
    for (int i = 0; i < total; ++i) {
        SourceGroup& group = groups[static_cast<size_t>(i)];
        // A group gets only voices that exist: counts past the usable voices are cut.
        const int wanted = std::max(0, counts[i]);
        const int given = std::min(wanted, sourceTotal_ - nextVoice);
        group.totalSources = given;
        group.sourceStatuses.resize(static_cast<size_t>(given));
        for (int j = 0; j < given; ++j)
            group.sourceStatuses[static_cast<size_t>(j)] = (nextVoice + j) << 1;
        nextVoice += given;
    }
    _sourceGroups = std::move(groups);
    return true;
}

void CDSoundEngine::_redefineSourceGroups(const int* counts, int total)
{
    // Playing voices are stopped before the groups are replaced, since the new groups may hand the
    // same voices to other groups.
    if (!_sourceGroups.empty()) {
        stopAllSounds();
        _sourceGroups.clear();
    }
    _setUpSourceGroups(counts, total);
}

void CDSoundEngine::defineSourceGroups(const std::vector<int>& counts)
{
    _redefineSourceGroups(counts.data(), static_cast<int>(counts.size()));
}

void CDSoundEngine::defineSourceGroups(const int* counts, int total)
{
    // A null array defines no groups at all, so playSound and soundSourceForSound find no voice.
    _redefineSourceGroups(counts, counts ? total : 0);
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    // A non-interruptible group passes over voices that are still playing when picking, instead of
    // cutting them off.
    _sourceGroups[static_cast<size_t>(sourceGroupId)].nonInterruptible = isNonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled = enabled;
    if (enabled)
        stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return false;
    return _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled;
}

int CDSoundEngine::sourceGroupTotal() const
{
    return static_cast<int>(_sourceGroups.size());
}

int CDSoundEngine::bufferTotal() const
{
    // Locks because a loader thread may grow the table at the same time.
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return bufferTotal_;
}

bool CDSoundEngine::_resizeBuffers(int increment)
{
    const int newTotal = bufferTotal_ + increment;
    // Only growth up to kMaxBufferTotal is allowed. Existing slots keep their names; only the new
    // slots get names generated.
    if (increment <= 0 || newTotal > kMaxBufferTotal)
        return false;
    _buffers.resize(static_cast<size_t>(newTotal));
    const int oldTotal = bufferTotal_;
    bufferTotal_ = newTotal;
    _generateBuffers(oldTotal, newTotal - 1);
    return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath)
{
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (path.empty())
        return false;
    int32_t size = 0;
    int32_t format = 0;
    int32_t freq = 0;
    CDAudioData data = CDGetOpenALAudioData(path, &size, &format, &freq);
    return loadBufferFromData(soundId, data.get(), format, size, freq);
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, int32_t format, int32_t size, int32_t freq)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    // The recursive mutex lets this method call unloadBuffer, which takes the same lock.
    if (!functioning_ || soundId < 0)
        return false;
    if (soundId >= bufferTotal_) {
        const int shortBy = soundId - bufferTotal_ + 1;
        // The table grows in whole steps of kBufferTotalIncrement. Example: with a step of 16 and
        // 32 slots, soundId 40 is short by 9, which rounds up to 16, giving 48 slots.
        const int increment = (shortBy + kBufferTotalIncrement - 1) / kBufferTotalIncrement * kBufferTotalIncrement;
        if (soundId >= kMaxBufferTotal || !_resizeBuffers(increment))
            return false;
    }
    BufferInfo* buffer = &_buffers[static_cast<size_t>(soundId)];
    // Missing data, as when decoding failed, marks the slot failed, so isLoaded rejects it until a
    // later load succeeds.
    if (!soundData) {
        buffer->bufferState = kBufferFailed;
        return false;
    }
    // A loaded or failed slot is first emptied by unloadBuffer, which detaches it from voices and
    // gives it a fresh name. If that fails, nothing is loaded.
    if (buffer->bufferState != kBufferEmpty) {
        if (!unloadBuffer(soundId))
            return false;
        buffer = &_buffers[static_cast<size_t>(soundId)];
    }
    // Clears any earlier error so that lastErrorCode_ reflects only alBufferData.
    alGetError();
    alBufferData(buffer->bufferId, format, soundData, size, freq);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        buffer->bufferState = kBufferFailed;
        return false;
    }
    buffer->format = format;
    buffer->sizeInBytes = size;
    buffer->frequencyInHz = freq;
    buffer->bufferState = kBufferLoaded;
    return true;
}

void CDSoundEngine::loadBuffersAsynchronously(std::vector<CDBufferLoadRequest> loadRequests)
{
    // Each call starts another thread that runs a CDAsynchBufferLoader over the requests. Threads
    // are kept in m_loaders and joined only in the destructor. Progress restarts at 0 for the new
    // batch.
    std::lock_guard<std::mutex> lock(m_loaderMutex);
    asynchLoadProgress_ = 0.0f;
    m_loaders.emplace_back([requests = std::move(loadRequests), this]() mutable {
        CDAsynchBufferLoader loader(std::move(requests), this);
        loader.main();
    });
}

bool CDSoundEngine::unloadBuffer(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal_)
        return false;
    BufferInfo& buffer = _buffers[static_cast<size_t>(soundId)];
    // Every voice holding this buffer is stopped and detached first, since OpenAL won't delete a
    // buffer that is still attached to a source.
    for (SourceInfo& source : _sources) {
        if (!source.usable || source.attachedBufferId != buffer.bufferId)
            continue;
        alSourceStop(source.sourceId);
        alGetError();
        alSourcei(source.sourceId, AL_BUFFER, 0);
        if (alGetError() == AL_NO_ERROR)
            source.attachedBufferId = 0;
    }
    alDeleteBuffers(1, &buffer.bufferId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    // The slot gets a new name and becomes empty, ready for the next load. If naming fails, the
    // slot is marked failed.
    ALuint name = 0;
    alGenBuffers(1, &name);
    buffer.bufferId = name;
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ != AL_NO_ERROR) {
        buffer.bufferState = kBufferFailed;
        return false;
    }
    buffer.bufferState = kBufferEmpty;
    return true;
}

bool CDSoundEngine::isLoaded(int soundId) const
{
    // Takes no lock itself; the public callers in this file hold _mutexBufferLoad.
    return soundId >= 0 && soundId < bufferTotal_ && _buffers[static_cast<size_t>(soundId)].bufferState == kBufferLoaded;
}

bool CDSoundEngine::validateBufferId(int soundId) const
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return isLoaded(soundId);
}

int CDSoundEngine::bufferSizeInBytes(int soundId) const
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return isLoaded(soundId) ? _buffers[static_cast<size_t>(soundId)].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) const
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return isLoaded(soundId) ? _buffers[static_cast<size_t>(soundId)].frequencyInHz : -1;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId) const
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!isLoaded(soundId))
        return -1.0f;
    const BufferInfo& buffer = _buffers[static_cast<size_t>(soundId)];
    float factor = 0.0f;
    // The factor is one over the bytes per frame. Example: 176400 bytes of STEREO16 at 44100 Hz
    // give 0.25 × 176400 / 44100 = 1.0 s. An unknown format gives a factor of 0 and so a duration
    // of 0.
    switch (buffer.format) {
    case AL_FORMAT_MONO8:
        factor = 1.0f;
        break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
        factor = 0.5f;
        break;
    case AL_FORMAT_STEREO16:
        factor = 0.25f;
        break;
    default:
        break;
    }
    if (buffer.frequencyInHz <= 0)
        return 0.0f;
    return factor * (static_cast<float>(buffer.sizeInBytes) / static_cast<float>(buffer.frequencyInHz));
}

// Returns a voice index, or kCDSoundNoSource for a bad group, an empty group or when every voice
// is skipped. The search walks the group once around from startIndex, skipping locked statuses
// and, in a non-interruptible group, voices that are playing. The position after the chosen one
// becomes the next start, so successive calls rotate through the group.
int CDSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return static_cast<int>(kCDSoundNoSource);
    SourceGroup& group = _sourceGroups[static_cast<size_t>(sourceGroupId)];
    if (group.totalSources <= 0)
        return static_cast<int>(kCDSoundNoSource);
    if (group.startIndex >= group.totalSources)
        group.startIndex = 0;
    int chosen = -1;
    group.currentIndex = group.startIndex;
    do {
        const int status = group.sourceStatuses[static_cast<size_t>(group.currentIndex)];
        if ((status & 1) == 0) {
            const int voice = status >> 1;
            bool skip = false;
            if (group.nonInterruptible) {
                ALint state = 0;
                alGetSourcei(_sources[static_cast<size_t>(voice)].sourceId, AL_SOURCE_STATE, &state);
                skip = state == AL_PLAYING;
            }
            if (!skip) {
                chosen = voice;
                // Example: 3 voices, start 1, position 1 locked: position 2 is chosen, startIndex
                // becomes 3, and the check below wraps it to 0.
                group.startIndex = group.currentIndex + 1;
                break;
            }
        }
        if (++group.currentIndex >= group.totalSources)
            group.currentIndex = 0;
    } while (group.currentIndex != group.startIndex);
    if (group.startIndex >= group.totalSources)
        group.startIndex = 0;
    return chosen >= 0 ? chosen : static_cast<int>(kCDSoundNoSource);
}

void CDSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    // Sets or clears the low bit of the first status holding this voice. _setUpSourceGroups gives
    // each voice to at most one group, so that status is the only one.
    for (SourceGroup& group : _sourceGroups) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) != sourceIndex)
                continue;
            status = lock ? (status | 1) : (status & ~1);
            return;
        }
    }
}

// Returns the OpenAL source name of the voice used, which stopSound, pauseSound and resumeSound
// take. It returns kCDSoundMuted when play is refused and kCDSoundNoSource when no voice is free
// or playing fails.
uint32_t CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!enabled_ || !functioning_ || !isLoaded(soundId))
        return kCDSoundMuted;
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal() && _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled)
        return kCDSoundMuted;
    const int voice = _getSourceIndexForSourceGroup(sourceGroupId);
    if (voice == static_cast<int>(kCDSoundNoSource))
        return kCDSoundNoSource;

    SourceInfo& source = _sources[static_cast<size_t>(voice)];
    const ALuint bufferId = _buffers[static_cast<size_t>(soundId)].bufferId;
    alGetError();
    ALint state = 0;
    alGetSourcei(source.sourceId, AL_SOURCE_STATE, &state);
    // A playing voice is stopped first, since OpenAL refuses a new buffer on a playing source.
    if (state == AL_PLAYING)
        alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(bufferId));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    // Pan becomes the x position of the voice; y and z stay 0.
    const ALfloat position[3] = {pan, 0.0f, 0.0f};
    alSourcefv(source.sourceId, AL_POSITION, position);
    alGetError();
    alSourcePlay(source.sourceId);
    lastErrorCode_ = alGetError();
    if (lastErrorCode_ == AL_NO_ERROR) {
        source.attachedBufferId = bufferId;
        return source.sourceId;
    }
    // When playing fails and no context is current, kCDN_BadAlContext is posted.
    if (!alcGetCurrentContext())
        NotificationCenter::defaultCenter().postNotificationName(kCDN_BadAlContext);
    return kCDSoundNoSource;
}

std::shared_ptr<CDSoundSource> CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0 || soundId >= bufferTotal_)
        return nullptr;
    const int voice = _getSourceIndexForSourceGroup(sourceGroupId);
    if (voice == static_cast<int>(kCDSoundNoSource))
        return nullptr;
    auto soundSource = std::make_shared<CDSoundSource>(_sources[static_cast<size_t>(voice)].sourceId, voice,
                                                       weak_from_this());
    // The voice is locked before attaching, so group picks skip it while the CDSoundSource holds
    // it. The setters below reset whatever the voice's previous use left.
    _lockSource(voice, true);
    if (!_soundSourceAttachToBuffer(soundSource.get(), soundId))
        return nullptr;  // its destruction unlocks the voice
    soundSource->setPitch(1.0f);
    soundSource->setPan(0.0f);
    soundSource->setGain(1.0f);
    soundSource->setLooping(false);
    return soundSource;
}

bool CDSoundEngine::_soundSourceAttachToBuffer(CDSoundSource* soundSource, int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= bufferTotal_)
        return false;
    SourceInfo& source = _sources[static_cast<size_t>(soundSource->_sourceIndex)];
    ALint state = 0;
    alGetSourcei(source.sourceId, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourceStop(source.sourceId);
    alGetError();
    const ALuint bufferId = _buffers[static_cast<size_t>(soundId)].bufferId;
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(bufferId));
    // On an OpenAL error the code is kept in the source's lastError_, and its sound id is
    // unchanged.
    soundSource->lastError_ = alGetError();
    if (soundSource->lastError_ != AL_NO_ERROR)
        return false;
    source.attachedBufferId = bufferId;
    soundSource->_soundId = soundId;
    return true;
}

void CDSoundEngine::_soundSourcePreRelease(CDSoundSource* soundSource)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    // Clears the lock bit of the source's voice so group picks can use it again.
    _lockSource(soundSource->_sourceIndex, false);
}

void CDSoundEngine::stopSound(uint32_t sourceId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_)
        return;
    // Takes an OpenAL source name as returned by playSound. An error from an unknown name is
    // cleared and otherwise ignored.
    alSourceStop(sourceId);
    alGetError();
}

void CDSoundEngine::pauseSound(uint32_t sourceId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_)
        return;
    alSourcePause(sourceId);
    alGetError();
}

void CDSoundEngine::resumeSound(uint32_t sourceId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_)
        return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only paused voices restart, so a stopped or finished voice isn't played again from the
    // start.
    if (state == AL_PAUSED)
        alSourcePlay(sourceId);
    alGetError();
}

void CDSoundEngine::stopAllSounds()
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    for (const SourceInfo& source : _sources) {
        if (source.usable)
            alSourceStop(source.sourceId);
    }
    alGetError();
}

void CDSoundEngine::pauseAllSounds()
{
    // Takes no lock itself; each pauseSound call locks on its own.
    for (const SourceInfo& source : _sources) {
        if (source.usable)
            pauseSound(source.sourceId);
    }
}

void CDSoundEngine::resumeAllSounds()
{
    for (const SourceInfo& source : _sources) {
        if (source.usable)
            resumeSound(source.sourceId);
    }
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    // Stops every voice of the group, including voices locked by a CDSoundSource.
    for (int status : _sourceGroups[static_cast<size_t>(sourceGroupId)].sourceStatuses)
        alSourceStop(_sources[static_cast<size_t>(status >> 1)].sourceId);
    alGetError();
}

float CDSoundEngine::masterGain() const
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    // While muted the listener gain is 0, so the saved gain is reported instead.
    if (mute_)
        return _preMuteGain;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    alGetError();
    return gain;
}

void CDSoundEngine::setMasterGain(float gain)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    // While muted, a new gain is only saved, and it is applied on unmute.
    if (mute_) {
        _preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
    alGetError();
}

void CDSoundEngine::setMute(bool mute)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (mute == mute_)
        return;
    if (mute) {
        // The gain is read before mute_ is set; otherwise masterGain would return the old saved
        // value instead of the listener's gain.
        _preMuteGain = masterGain();
        mute_ = true;
        alListenerf(AL_GAIN, 0.0f);
        alGetError();
    } else {
        // mute_ is cleared first so that setMasterGain writes the listener gain instead of only
        // saving it.
        mute_ = false;
        setMasterGain(_preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Disabling stops all sounds at once, and while disabled playSound returns kCDSoundMuted.
    // stopAllSounds takes the lock itself.
    if (!enabled)
        stopAllSounds();
}

} // namespace platform
} // namespace ccaudio
