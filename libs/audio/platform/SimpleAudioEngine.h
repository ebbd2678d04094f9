#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ccaudio {
namespace platform {

class CDBufferManager;
class CDSoundSource;

// The platform side of the audio facade: music goes to the audio manager's
// background-music channel, effects to the sound engine through a
// file-to-buffer table. Paths are full paths.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    // Shuts the whole audio system down; the next sharedEngine() starts afresh.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    void prepareBackgroundMusicAhead(const std::string& filePath);
    void dropBackgroundMusicAhead();
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    float effectsVolume() const;
    void setEffectsVolume(float volume);
    // The OpenAL source playing the effect, or kCDSoundMuted / kCDSoundNoSource.
    uint32_t playEffect(const std::string& filePath, bool loop);
    uint32_t playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void pauseEffect(uint32_t soundId);
    void resumeEffect(uint32_t soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    std::shared_ptr<CDSoundSource> soundSourceForFile(const std::string& filePath);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The file-to-buffer table of the effects.
    static CDBufferManager* bufferManager();

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    bool mute_ = false;
    bool enabled_ = true;
};

} // namespace platform
} // namespace ccaudio
