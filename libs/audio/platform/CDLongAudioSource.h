#pragma once

#include <memory>
#include <string>

#include "platform/CDAudioInterruptProtocol.h"

namespace host {
class MusicPlayer;
}

namespace ccaudio {
namespace platform {

class CDLongAudioSource;

// Told about a channel's events; both are optional.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* audioSource) { (void)audioSource; }
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* audioSource) { (void)audioSource; }
};

// One long-audio channel: a file played by a streaming music player, with
// volume, mute, loops, pause and resume. The end of playback reaches the
// delegate from host::MusicPlayer::updateAll() on the main thread.
class CDLongAudioSource : public CDAudioInterruptProtocol, public CDAudioTransportProtocol {
public:
    CDLongAudioSource();
    ~CDLongAudioSource() override;
    CDLongAudioSource(const CDLongAudioSource&) = delete;
    CDLongAudioSource& operator=(const CDLongAudioSource&) = delete;

    // Loads the file, or pauses and rewinds it when it is the one loaded. A file
    // that cannot be played leaves the channel without a player (silent).
    void load(const std::string& filePath);
    // Opens the file and decodes its first buffers now, for the load() of it that follows
    // in a later frame; a file prepared before and not loaded is dropped.
    void prepareAhead(const std::string& filePath);
    void dropAhead();

    // Each answers whether a player was there to act on.
    bool play() override;
    bool stop() override;
    bool pause() override;
    bool rewind() override;
    void resume();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    // Extra repetitions; -1 plays endlessly.
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int numberOfLoops);

    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    double systemPauseLocation() const { return systemPauseLocation_; }
    // 0 until the first load, then 1.
    int state() const { return state_; }
    host::MusicPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    host::MusicPlayer* aheadPlayer() const { return aheadPlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    // Not owned: the delegate clears itself before it goes.
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }

    // The player's events.
    void audioPlayerDidFinishPlaying(bool successfully);
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();

private:
    friend class CDAudioManager;

    std::unique_ptr<host::MusicPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    std::unique_ptr<host::MusicPlayer> aheadPlayer_;
    std::string aheadFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    double systemPauseLocation_ = 0.0;
    int state_ = 0;
};

} // namespace platform
} // namespace ccaudio
