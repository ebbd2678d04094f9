/*
 * Implements the audio facade as one lazily made instance over file-static pointers to the audio
 * manager, its sound engine, and a buffer manager that maps files to sound ids. The constructor
 * wires these three up and end() tears them down. Between the two, every other method uses the
 * statics directly and without a lock, so those methods may be called only after sharedEngine()
 * and before end(). Music calls go straight to the manager, while effects resolve a file to a
 * buffer id and play it on source group 0 of the sound engine.
 */
#include "platform/SimpleAudioEngine.h"

#include <mutex>

#include "platform/CDAudioManager.h"
#include "platform/CDBufferManager.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"

namespace ccaudio {
namespace platform {
namespace {

std::recursive_mutex& classLock()
{
    // A function-local static, so the mutex is built on first use whatever the order of static
    // initialisation.
    static std::recursive_mutex lock;
    return lock;
}

SimpleAudioEngine* s_sharedEngine = nullptr;
CDAudioManager* s_audioManager = nullptr;
std::shared_ptr<CDSoundEngine> s_soundEngine;
CDBufferManager* s_bufferManager = nullptr;

} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    // Only creation and end() take this lock; the instance is made once and reused until end().
    std::lock_guard<std::recursive_mutex> lock(classLock());
    if (!s_sharedEngine)
        s_sharedEngine = new SimpleAudioEngine();
    return s_sharedEngine;
}

void SimpleAudioEngine::end()
{
    std::lock_guard<std::recursive_mutex> lock(classLock());
    // Order of teardown: drop the manager pointer, end the manager, free the buffer table, then
    // delete the facade, whose destructor drops the shared sound engine.
    s_audioManager = nullptr;
    CDAudioManager::end();
    delete s_bufferManager;
    s_bufferManager = nullptr;
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
}

CDBufferManager* SimpleAudioEngine::bufferManager()
{
    return s_bufferManager;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    s_audioManager = CDAudioManager::sharedManager();
    // A shared owner, so the sound engine stays alive for this facade until its destructor resets
    // it.
    s_soundEngine = s_audioManager->soundEngine();
    s_bufferManager = new CDBufferManager(s_soundEngine);
    mute_ = false;
    enabled_ = true;
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    s_audioManager = nullptr;
    // Dropping this reference ends the engine only if no other owner still holds it.
    s_soundEngine.reset();
    s_bufferManager = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    s_audioManager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::prepareBackgroundMusicAhead(const std::string& filePath)
{
    s_audioManager->prepareBackgroundMusicAhead(filePath);
}

void SimpleAudioEngine::dropBackgroundMusicAhead()
{
    s_audioManager->dropBackgroundMusicAhead();
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    s_audioManager->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    s_audioManager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    s_audioManager->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    s_audioManager->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    s_audioManager->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    s_audioManager->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    return s_audioManager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() const
{
    return s_audioManager->willPlayBackgroundMusic();
}

float SimpleAudioEngine::backgroundMusicVolume() const
{
    return s_audioManager->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    s_audioManager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() const
{
    return s_soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    s_soundEngine->setMasterGain(volume);
}

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    // Defaults: pitch 1, pan 0 (centre), gain 1.
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    const int soundId = s_bufferManager->bufferForFile(filePath, true);
    // A file that gets no buffer answers kCDSoundMuted, the same value as a muted engine, so
    // callers cannot tell the two cases apart.
    if (soundId == CDBufferManager::kCDNoBuffer)
        return kCDSoundMuted;
    // Always group 0, so every effect shares that group's voices.
    return s_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId)
{
    // Takes the source id that playEffect answered.
    s_soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(uint32_t soundId)
{
    s_soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(uint32_t soundId)
{
    s_soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    s_soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects()
{
    s_soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::stopAllEffects()
{
    s_soundEngine->stopAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath)
{
    // Fills the file-to-buffer table without playing anything.
    s_bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath)
{
    s_bufferManager->releaseBufferForFile(filePath);
}

std::shared_ptr<CDSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath)
{
    const int soundId = s_bufferManager->bufferForFile(filePath, true);
    if (soundId == CDBufferManager::kCDNoBuffer)
        return nullptr;
    // The voice stays out of group 0's rotation until the returned pointer is released.
    return s_soundEngine->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool mute)
{
    // Only a change is passed on to the audio manager; the same holds in setEnabled.
    if (mute == mute_)
        return;
    mute_ = mute;
    s_audioManager->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    s_audioManager->setEnabled(enabled);
}

} // namespace platform
} // namespace ccaudio
