/*
 * Wraps one streaming music player per channel and keeps volume, mute, loop count and the enable
 * switch in the channel, so they carry over to each newly loaded file. load reuses a player
 * prepared ahead for the same path, otherwise creates one, and routes its finish to the delegate.
 * play refuses while disabled. pause, stop, rewind and resume maintain the paused_ flag that the
 * manager reads.
 */
#include "platform/CDLongAudioSource.h"

#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "platform/CDAudioManager.h"
#include "platform/CDUtilities.h"
#include "support/ccLog.h"

namespace ccaudio {
namespace platform {

CDLongAudioSource::CDLongAudioSource() = default;

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::prepareAhead(const std::string& filePath)
{
    // Preparing the same path again keeps the existing ahead player.
    if (aheadPlayer_ && aheadFilePath_ == filePath)
        return;
    // The old ahead player is released before the new one is created.
    aheadPlayer_.reset();
    aheadFilePath_ = filePath;
    // One that cannot be played is left to load(), which says why.
    aheadPlayer_ = host::MusicPlayer::create(CDUtilities::fullPathFromRelativePath(filePath));
    if (aheadPlayer_)
        aheadPlayer_->prepareToPlay();
}

void CDLongAudioSource::dropAhead()
{
    aheadPlayer_.reset();
    aheadFilePath_.clear();
}

void CDLongAudioSource::load(const std::string& filePath)
{
    // For the same path after a load, the player is kept, paused and rewound. If an earlier load
    // of that path failed, the player stays null here.
    if (state_ != 0 && filePath == audioSourceFilePath_) {
        pause();
        rewind();
    } else {
        audioSourceFilePath_ = filePath;
        const std::string fullPath = CDUtilities::fullPathFromRelativePath(filePath);
        std::string error;
        // The new player is made while the old one still holds the music output, which
        // closes with its last player: opening it again costs tens of milliseconds.
        std::unique_ptr<host::MusicPlayer> previous = std::move(audioSourcePlayer_);
        // Taking the ahead player consumes it; a player prepared for another path stays ready.
        if (aheadPlayer_ && aheadFilePath_ == filePath)
            audioSourcePlayer_ = std::move(aheadPlayer_);
        else
            audioSourcePlayer_ = host::MusicPlayer::create(fullPath, &error);
        previous.reset();
        // Without a sound device the one line about it has been written already.
        if (!audioSourcePlayer_ && !host::MusicOutput::missing())
            cc::CCLogRefusal(fullPath, "music not loaded: %s", error.c_str());
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            // The player is owned by this channel, so it never calls a dead one.
            audioSourcePlayer_->setFinishHandler([this](bool successfully) { audioPlayerDidFinishPlaying(successfully); });
            // The delegate hears of a file change only when a new player exists.
            if (delegate_)
                delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_) {
        // A muted channel stays silent with its new file.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    // Set even when loading failed.
    state_ = 1;
}

bool CDLongAudioSource::play()
{
    if (!enabled_)
        return false;
    // A play clears the resign flag, so becoming active later will not resume this channel.
    systemPaused_ = false;
    paused_ = false;
    return audioSourcePlayer_ && audioSourcePlayer_->play();
}

bool CDLongAudioSource::stop()
{
    paused_ = false;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->stop();
    return true;
}

bool CDLongAudioSource::pause()
{
    paused_ = true;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->pause();
    return true;
}

void CDLongAudioSource::resume()
{
    paused_ = false;
    if (audioSourcePlayer_)
        audioSourcePlayer_->play();
}

bool CDLongAudioSource::rewind()
{
    paused_ = false;
    if (!audioSourcePlayer_)
        return false;
    audioSourcePlayer_->setCurrentTime(0.0);
    return true;
}

bool CDLongAudioSource::isPlaying() const
{
    if (state_ == 0 || !audioSourcePlayer_)
        return false;
    return audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float volume)
{
    volume_ = volume;
    // Before the first load, or while muted, only the stored volume changes; load or unmute
    // applies it later.
    if (state_ != 0 && !mute_ && audioSourcePlayer_)
        audioSourcePlayer_->setVolume(volume);
}

void CDLongAudioSource::setMute(bool mute)
{
    if (mute == mute_)
        return;
    // Unmuting restores the stored volume, not the player's own.
    if (audioSourcePlayer_)
        audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
    mute_ = mute;
}

void CDLongAudioSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Disabling pauses and rewinds; enabling again starts nothing.
    if (!enabled) {
        pause();
        rewind();
    }
}

void CDLongAudioSource::setNumberOfLoops(int numberOfLoops)
{
    if (audioSourcePlayer_)
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops);
    numberOfLoops_ = numberOfLoops;
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(bool successfully)
{
    (void)successfully;
    if (delegate_)
        delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerEndInterruption()
{
    // The background channel restarts only if the manager's mode allows music. sharedManager
    // creates a manager if none exists.
    if (backgroundMusic_ && !CDAudioManager::sharedManager()->willPlayBackgroundMusic())
        return;
    if (audioSourcePlayer_)
        audioSourcePlayer_->play();
}

} // namespace platform
} // namespace ccaudio
