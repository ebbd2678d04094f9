#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioSession.h"
#include "platform/CDLongAudioSource.h"

namespace ccaudio {
namespace platform {

class CDSoundEngine;

// Audio modes: what the game's audio may do next to other programs' audio.
constexpr int kCDAudioModeEffectsOnly = 0;
constexpr int kCDAudioModeEffectsAndMusic = 1;
constexpr int kCDAudioModeMusicUnlessOtherAudio = 2;
constexpr int kCDAudioModeMediaPlayback = 3;
constexpr int kCDAudioModePlayAndRecord = 4;

// What happens to the channels when the application resigns active.
constexpr int kCDResignDoNothing = 0;
constexpr int kCDResignStopAndResume = 1;
constexpr int kCDResignStop = 2;

// Manager states.
constexpr int kCDManagerUninitialised = 0;
constexpr int kCDManagerInitialising = 1;
constexpr int kCDManagerInitialised = 2;

constexpr int kCDBackgroundMusicChannel = 0;

// Owner of the audio system: the audio session settings, the sound-effect
// engine, two long-audio channels (0 is the background music), the mute and
// enable switches, and the repair of the audio state after an interruption.
class CDAudioManager : public CDLongAudioSourceDelegate {
public:
    static CDAudioManager* sharedManager();
    static void configure(int mode);
    // Creates the shared manager on a worker thread.
    static void initAsynchronously(int mode);
    static int sharedManagerState();
    static void end();

    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;
    CDAudioManager(const CDAudioManager&) = delete;
    CDAudioManager& operator=(const CDAudioManager&) = delete;

    void setMode(int mode);
    int mode() const { return _mode; }
    host::AudioSession::Category audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(host::AudioSession::Category category);
    bool audioSessionActive() const { return _audioSessionActive; }
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    std::shared_ptr<CDLongAudioSource> audioSourceForChannel(int channel) const;
    std::shared_ptr<CDLongAudioSource> audioSourceLoad(const std::string& filePath, int channel);

    const std::shared_ptr<CDSoundEngine>& soundEngine() const { return _soundEngine; }
    const std::shared_ptr<CDLongAudioSource>& backgroundMusic() const { return _backgroundMusic; }
    bool willPlayBackgroundMusic() const { return _willPlayBackgroundMusic; }

    bool isBackgroundMusicPlaying() const;
    void preloadBackgroundMusic(const std::string& filePath);
    // The first buffers decoded for a later play, which the file's next load takes.
    void prepareBackgroundMusicAhead(const std::string& filePath);
    void dropBackgroundMusicAhead();
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // Called when channel 0 finishes; empty for none.
    void setBackgroundMusicCompletionListener(std::function<void()> listener);
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) override;

    bool mute() const { return _mute; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // With autoHandle, follows the application's resign, become-active and
    // terminate notifications from then on.
    void setResignBehavior(int resignBehavior, bool autoHandle);
    int resignBehavior() const { return _resignBehavior; }
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    // The session's interruption events.
    void beginInterruption();
    void endInterruption();
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();

private:
    std::shared_ptr<CDSoundEngine> _soundEngine;
    std::shared_ptr<CDLongAudioSource> _backgroundMusic;
    std::vector<std::shared_ptr<CDLongAudioSource>> audioSourceChannels;
    host::AudioSession::Category _audioSessionCategory = host::AudioSession::Category::SoloAmbient;
    int _mode = kCDAudioModeMusicUnlessOtherAudio;
    std::function<void()> backgroundMusicCompletionListener;
    bool _willPlayBackgroundMusic = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kCDResignDoNothing;
};

// The operation initAsynchronously runs: creates the shared manager.
class CDAsynchInitialiser {
public:
    void main();
};

} // namespace platform
} // namespace ccaudio
