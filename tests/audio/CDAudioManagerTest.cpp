/*
 * Tests for CDAudioManager and the parts it drives: the session category and music choice for each
 * mode, background music play, pause, stop, replace and prepare-ahead, mute and enable, the
 * completion listener, app lifecycle notifications, interruptions, buffer id reuse, the channel
 * delegate and the shared singleton. The fixture switches music output to a loopback at kRate, so
 * music time moves only when a test calls render, which also pumps MusicPlayer::updateAll. Times
 * are counted in frames: 4410 is 0.1 s and 8820 is 0.2 s. A loudness above 8000 means music is
 * heard, and 0 means silence.
 */
#include <AL/alc.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "TempFolders.h"
#include "host/audio/AudioSession.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "platform/CDAudioManager.h"
#include "platform/CDBufferManager.h"
#include "platform/CDOpenALSupport.h"
#include "platform/CDSoundEngine.h"
#include "platform/NotificationCenter.h"

namespace {

using namespace ccaudio::platform;
using Category = host::AudioSession::Category;

// Loopback and fixture rate alike, so frames divided by kRate gives seconds.
constexpr int kRate = 44100;

// A manager whose music renders on a loopback output, so that playback time
// moves only as the test renders; effects use the null output.
class AudioManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed switch to loopback aborts SetUp, so no test runs against the real device.
        ASSERT_TRUE(host::MusicOutput::useLoopback(kRate));
        for (const char* name : {"menu.ogg", "battle.ogg"}) {
            // Two one-second stereo Ogg tones (kRate frames each), long enough that looping never
            // comes into play within a test.
            ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + name, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2,
                                                 kRate, kRate));
        }
        // A 0.1 s mono WAV (kRate / 10 = 4410 frames), short enough to finish during a test and
        // fire the completion listener.
        ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + "jingle.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                             kRate, kRate / 10));
    }
    void TearDown() override
    {
        // The manager is destroyed first, while the loopback output it played on is still
        // selected; then the shared session flag and the music output are reset for the next test.
        manager.reset();
        host::AudioSession::shared().setOtherAudioPlaying(false);
        host::MusicOutput::useDefaultDevice();
    }

    // Assigning to manager destroys any previous one, so a loop can make a fresh manager for each
    // case.
    CDAudioManager& make(int mode = kCDAudioModeMusicUnlessOtherAudio)
    {
        manager = std::make_unique<CDAudioManager>(mode);
        return *manager;
    }
    std::string path(const char* name) const { return folders.resources() + name; }
    // The output is interleaved stereo, two floats per frame. It renders in steps of at most 735
    // frames, so 4410 frames take six steps, and it calls updateAll after each step so players see
    // their progress and can finish.
    std::vector<float> render(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames;) {
            const int step = std::min(735, frames - done);
            host::MusicOutput::render(out.data() + static_cast<size_t>(done) * 2, step);
            host::MusicPlayer::updateAll();
            done += step;
        }
        return out;
    }
    // Peak over both channels from frame 64 to the last frame of the rendered block.
    static int loudness(const std::vector<float>& out) { return soundfixtures::peak(out, 2, 64, out.size() / 2); }
    // Seconds played by the channel's current player; it dereferences without checks, so a player
    // must be loaded.
    double musicTime() const { return manager->backgroundMusic()->audioSourcePlayer()->currentTime(); }

    testsupport::TempFolders folders;
    std::unique_ptr<CDAudioManager> manager;
};

// Each row gives a mode and whether other audio is playing, then the category and music choice
// expected. The unknown mode 17 behaves like MusicUnlessOtherAudio in both rows.
TEST_F(AudioManager, ModesChooseCategoryAndWhetherMusicPlays)
{
    const struct {
        int mode;
        bool otherAudio;
        Category category;
        bool music;
    } cases[] = {
        {kCDAudioModeEffectsOnly, false, Category::Ambient, false},
        {kCDAudioModeEffectsAndMusic, true, Category::SoloAmbient, true},
        {kCDAudioModeMusicUnlessOtherAudio, false, Category::SoloAmbient, true},
        {kCDAudioModeMusicUnlessOtherAudio, true, Category::Ambient, false},
        {kCDAudioModeMediaPlayback, true, Category::Playback, true},
        {kCDAudioModePlayAndRecord, false, Category::PlayAndRecord, true},
        {17, true, Category::Ambient, false},
        {17, false, Category::SoloAmbient, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        host::AudioSession::shared().setOtherAudioPlaying(c.otherAudio);
        CDAudioManager& am = make(c.mode);
        EXPECT_EQ(am.audioSessionCategory(), c.category);
        // The manager's category must also be set on the shared session, not only reported.
        EXPECT_EQ(host::AudioSession::shared().category(), c.category);
        EXPECT_EQ(am.willPlayBackgroundMusic(), c.music);
        EXPECT_FALSE(am.isDeviceMuted());
    }
}

// With other audio playing, the file is still loaded with its loop count (-1 for looping), but
// neither play nor resume makes it audible.
TEST_F(AudioManager, OtherAudioPlayingLoadsTheMusicButKeepsItSilent)
{
    host::AudioSession::shared().setOtherAudioPlaying(true);
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), true);
    auto music = am.backgroundMusic();
    EXPECT_EQ(music->state(), 1);
    EXPECT_TRUE(music->audioSourcePlayer());
    EXPECT_EQ(music->numberOfLoops(), -1);
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    am.pauseBackgroundMusic();
    am.resumeBackgroundMusic();
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    EXPECT_EQ(loudness(render(4096)), 0);
}

// 8820 frames render 0.2 s. Playing the same file again restarts it at 0 and takes the new loop
// flag (0 becomes -1); another file replaces it and starts at 0.
TEST_F(AudioManager, PlayingTheLoadedFileAgainRestartsItAndAnotherFileReplacesIt)
{
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), false);
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_EQ(am.backgroundMusic()->numberOfLoops(), 0);
    EXPECT_EQ(am.backgroundMusic()->audioSourcePlayer()->numberOfLoops(), 0);
    EXPECT_GT(loudness(render(8820)), 8000);
    EXPECT_NEAR(musicTime(), 0.2, 0.01);

    am.playBackgroundMusic(path("menu.ogg"), true);
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_NEAR(musicTime(), 0.0, 0.001);
    EXPECT_EQ(am.backgroundMusic()->audioSourcePlayer()->numberOfLoops(), -1);
    render(4410);
    EXPECT_NEAR(musicTime(), 0.1, 0.01);

    am.playBackgroundMusic(path("battle.ogg"), true);
    EXPECT_EQ(am.backgroundMusic()->audioSourceFilePath(), path("battle.ogg"));
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_NEAR(musicTime(), 0.0, 0.001);
}

// A tune prepared ahead has its first buffers decoded while the one playing goes on; the
// next play of that file takes it and starts at once from its beginning. A play of another
// file leaves it prepared until it is dropped.
TEST_F(AudioManager, MusicPreparedAheadIsWhatItsPlayStarts)
{
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), true);
    am.prepareBackgroundMusicAhead(path("battle.ogg"));
    // The prepared player is held beside the current one; queuedFrames above zero shows decoding
    // began before any play.
    host::MusicPlayer* prepared = am.backgroundMusic()->aheadPlayer();
    ASSERT_NE(prepared, nullptr);
    EXPECT_GT(prepared->queuedFrames(), 0);
    EXPECT_EQ(am.backgroundMusic()->audioSourceFilePath(), path("menu.ogg"));
    EXPECT_GT(loudness(render(4410)), 8000) << "the tune playing goes on";
    EXPECT_NEAR(musicTime(), 0.1, 0.01);

    // A replay of menu.ogg, the loaded file, restarts it and leaves the prepared battle.ogg
    // untouched.
    am.playBackgroundMusic(path("menu.ogg"), true);
    EXPECT_EQ(am.backgroundMusic()->aheadPlayer(), prepared) << "another file's play leaves it";
    am.playBackgroundMusic(path("battle.ogg"), true);
    // The very same player object moves from the ahead slot to the playing slot, which is why it
    // starts at 0.0 at once.
    EXPECT_EQ(am.backgroundMusic()->audioSourcePlayer(), prepared);
    EXPECT_EQ(am.backgroundMusic()->aheadPlayer(), nullptr);
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_NEAR(musicTime(), 0.0, 0.001);
    EXPECT_GT(loudness(render(4410)), 8000);

    am.prepareBackgroundMusicAhead(path("menu.ogg"));
    EXPECT_NE(am.backgroundMusic()->aheadPlayer(), nullptr);
    // Dropping discards only the prepared player; the playing file is unchanged.
    am.dropBackgroundMusicAhead();
    EXPECT_EQ(am.backgroundMusic()->aheadPlayer(), nullptr);
    EXPECT_EQ(am.backgroundMusic()->audioSourceFilePath(), path("battle.ogg"));
}

// On the device the effects share (the null device here), not a loopback: another file
// takes the output the music already holds, which closes only with its last player.
TEST(AudioManagerOnTheDevice, AnotherFileKeepsTheMusicOutputOpen)
{
    // No fixture, so music goes to the default device rather than the loopback; the tones last 0.1
    // s.
    testsupport::TempFolders folders;
    for (const char* name : {"menu.ogg", "battle.ogg"})
        ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + name, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate,
                                             kRate / 10));
    CDAudioManager am(kCDAudioModeMusicUnlessOtherAudio);
    // The count is taken after construction, so only opens caused by the three plays are measured,
    // and menu, battle, menu must open the output once.
    const int opened = host::MusicOutput::timesOpened();
    for (const char* name : {"menu.ogg", "battle.ogg", "menu.ogg"}) {
        am.playBackgroundMusic(folders.resources() + name, true);
        // Checked after a play, because the play is what opens the output.
        if (host::MusicOutput::missing())
            GTEST_SKIP() << "no audio device";
        ASSERT_NE(am.backgroundMusic()->audioSourcePlayer(), nullptr) << name;
        EXPECT_EQ(am.backgroundMusic()->audioSourceFilePath(), folders.resources() + name);
        EXPECT_TRUE(am.isBackgroundMusicPlaying()) << name;
    }
    EXPECT_EQ(host::MusicOutput::timesOpened() - opened, 1);
}

// Stop followed by resume stays silent, while pause keeps the position: after resume, 4096 frames
// add about 0.093 s to pausedAt.
TEST_F(AudioManager, StopThenResumeDoesNothingButPauseThenResumeContinues)
{
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), true);
    render(4410);
    am.stopBackgroundMusic();
    am.resumeBackgroundMusic();
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    EXPECT_EQ(loudness(render(4096)), 0);

    am.playBackgroundMusic(path("menu.ogg"), true);
    render(4410);
    am.pauseBackgroundMusic();
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    const double pausedAt = musicTime();
    EXPECT_EQ(loudness(render(4096)), 0);
    am.resumeBackgroundMusic();
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_GT(loudness(render(4096)), 8000);
    EXPECT_NEAR(musicTime(), pausedAt + 4096.0 / kRate, 0.01);

    am.rewindBackgroundMusic();
    EXPECT_NEAR(musicTime(), 0.0, 0.001);
}

TEST_F(AudioManager, MuteSilencesEverythingAndKeepsTheVolumes)
{
    CDAudioManager& am = make();
    auto music = am.backgroundMusic();
    // Loading battle.ogg into channel 1 succeeds, while loading the same file into channel 2 gives
    // an empty result.
    auto second = am.audioSourceLoad(path("battle.ogg"), 1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(am.audioSourceLoad(path("battle.ogg"), 2));
    am.playBackgroundMusic(path("menu.ogg"), true);
    music->setVolume(0.6f);
    second->setVolume(0.3f);
    am.soundEngine()->setMasterGain(0.8f);

    // Mute sets each player's volume to 0 but keeps each channel's own volume, which unmuting puts
    // back on the players; the master gain stays 0.8.
    am.setMute(true);
    EXPECT_TRUE(am.soundEngine()->mute());
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.0f);
    EXPECT_EQ(second->audioSourcePlayer()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    EXPECT_FLOAT_EQ(second->volume(), 0.3f);
    EXPECT_EQ(loudness(render(4096)), 0);
    // Muted, new music does not start, and a replaced file stays silent too.
    am.playBackgroundMusic(path("battle.ogg"), true);
    EXPECT_EQ(music->audioSourcePlayer()->volume(), 0.0f);

    am.setMute(false);
    EXPECT_FALSE(am.soundEngine()->mute());
    EXPECT_FLOAT_EQ(am.soundEngine()->masterGain(), 0.8f);
    EXPECT_FLOAT_EQ(music->audioSourcePlayer()->volume(), 0.6f);
    EXPECT_FLOAT_EQ(second->audioSourcePlayer()->volume(), 0.3f);
}

// The effects' master gain and mute are their listener's gain, which music is mixed apart from.
TEST_F(AudioManager, EffectsGainAndMuteLeaveMusicAlone)
{
    // Effect master gain 0 and effect mute both leave the music loud, since music is not mixed
    // through the effects' listener.
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), true);
    am.soundEngine()->setMasterGain(0.0f);
    EXPECT_GT(loudness(render(4096)), 8000);
    am.soundEngine()->setMute(true);
    EXPECT_GT(loudness(render(4096)), 8000);
    am.soundEngine()->setMute(false);
}

TEST_F(AudioManager, DisablingStopsEffectsAndRewindsTheChannels)
{
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("menu.ogg"), true);
    render(8820);
    // Disabling stops the music and rewinds it to 0, and play() returns false until the manager is
    // enabled again.
    am.setEnabled(false);
    EXPECT_FALSE(am.soundEngine()->enabled());
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    EXPECT_NEAR(musicTime(), 0.0, 0.001);
    EXPECT_FALSE(am.backgroundMusic()->play());
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    am.setEnabled(true);
    EXPECT_TRUE(am.backgroundMusic()->play());
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
}

// The jingle is 4410 frames long. After 2205 frames it has not finished; after 6615 it has,
// exactly once; later renders do not call again.
TEST_F(AudioManager, FinishedMusicCallsTheCompletionListenerOnce)
{
    CDAudioManager& am = make();
    int finished = 0;
    am.setBackgroundMusicCompletionListener([&] { ++finished; });
    am.playBackgroundMusic(path("jingle.wav"), false);
    render(kRate / 20);
    EXPECT_EQ(finished, 0);
    render(kRate / 10);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    render(kRate / 10);
    EXPECT_EQ(finished, 1);

    // The listener may start the next track from inside the call.
    am.setBackgroundMusicCompletionListener([&] {
        ++finished;
        am.playBackgroundMusic(path("menu.ogg"), true);
    });
    am.playBackgroundMusic(path("jingle.wav"), false);
    render(kRate / 5);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_EQ(am.backgroundMusic()->audioSourceFilePath(), path("menu.ogg"));
}

// The listener runs on the main thread with the effects' context current, so
// effects started there reach the effect engine.
TEST_F(AudioManager, CompletionListenerCanPlayAnEffect)
{
    CDAudioManager& am = make();
    // 4410 mono 16-bit samples, so the byte size passed is pcm.size() * 2.
    const std::vector<int16_t> pcm = soundfixtures::tone(kRate / 10, 1, kRate);
    ASSERT_TRUE(am.soundEngine()->loadBufferFromData(0, pcm.data(), kCDFormatMono16,
                                                     static_cast<int32_t>(pcm.size() * 2), kRate));
    uint32_t effect = 0;
    void* current = nullptr;
    // Records which context is current while the listener runs, and plays buffer 0 as an effect
    // from there.
    am.setBackgroundMusicCompletionListener([&] {
        current = alcGetCurrentContext();
        effect = am.soundEngine()->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    });
    am.playBackgroundMusic(path("jingle.wav"), false);
    render(kRate / 5);
    // The effect id must not be 0, kCDSoundNoSource or kCDSoundMuted.
    EXPECT_EQ(current, am.soundEngine()->openALContext());
    EXPECT_NE(effect, 0u);
    EXPECT_NE(effect, kCDSoundNoSource);
    EXPECT_NE(effect, kCDSoundMuted);
}

// A missing file leaves state 1 with no player; pause, resume, stop and setVolume are then
// harmless, and a later valid file plays.
TEST_F(AudioManager, MissingMusicLeavesTheChannelSilentWithoutAPlayer)
{
    CDAudioManager& am = make();
    am.playBackgroundMusic(path("missing.mp3"), true);
    auto music = am.backgroundMusic();
    EXPECT_EQ(music->state(), 1);
    EXPECT_FALSE(music->audioSourcePlayer());
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    am.pauseBackgroundMusic();
    am.resumeBackgroundMusic();
    am.stopBackgroundMusic();
    music->setVolume(0.2f);
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    am.playBackgroundMusic(path("menu.ogg"), true);
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
}

TEST_F(AudioManager, ResignAndBecomeActiveFollowTheBehaviour)
{
    CDAudioManager& am = make();
    // StopAndResume: on resign the music stops, is marked system-paused at 0.1 s, and the session
    // falls to Ambient; on becoming active it resumes from there and SoloAmbient returns.
    am.setResignBehavior(kCDResignStopAndResume, true);
    am.playBackgroundMusic(path("menu.ogg"), true);
    render(4410);
    NotificationCenter& center = NotificationCenter::defaultCenter();

    center.postNotificationName("UIApplicationWillResignActiveNotification");
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
    EXPECT_TRUE(am.backgroundMusic()->systemPaused());
    EXPECT_NEAR(am.backgroundMusic()->systemPauseLocation(), 0.1, 0.01);
    EXPECT_EQ(host::AudioSession::shared().category(), Category::Ambient);
    EXPECT_EQ(loudness(render(4096)), 0);

    center.postNotificationName("UIApplicationDidBecomeActiveNotification");
    EXPECT_TRUE(am.isBackgroundMusicPlaying());
    EXPECT_FALSE(am.backgroundMusic()->systemPaused());
    EXPECT_NEAR(musicTime(), 0.1, 0.01) << "continues where it stopped";
    EXPECT_EQ(host::AudioSession::shared().category(), Category::SoloAmbient);

    // With kResignStop, music stays stopped after becoming active again.
    am.setResignBehavior(kCDResignStop, false);
    center.postNotificationName("UIApplicationWillResignActiveNotification");
    center.postNotificationName("UIApplicationDidBecomeActiveNotification");
    EXPECT_FALSE(am.isBackgroundMusicPlaying());

    am.playBackgroundMusic(path("menu.ogg"), true);
    // Termination stops the music as well.
    center.postNotificationName("UIApplicationWillTerminateNotification");
    EXPECT_FALSE(am.isBackgroundMusicPlaying());
}

TEST_F(AudioManager, InterruptionDropsAndRestoresTheOpenALContext)
{
    // Beginning an interruption clears the current OpenAL context and deactivates the session;
    // ending it restores both.
    CDAudioManager& am = make();
    ASSERT_TRUE(am.soundEngine()->functioning());
    am.audioSessionSetActive(true);
    am.beginInterruption();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(am.audioSessionActive());
    am.endInterruption();
    EXPECT_EQ(alcGetCurrentContext(), am.soundEngine()->openALContext());
    EXPECT_TRUE(am.audioSessionActive());

    // A missed end of interruption is repaired by the first effect that fails.
    const std::vector<int16_t> pcm = soundfixtures::tone(4410, 1, kRate);
    // 4410 mono samples at 2 bytes each give 8820 bytes.
    ASSERT_TRUE(am.soundEngine()->loadBufferFromData(0, pcm.data(), kCDFormatMono16, 8820, kRate));
    // The end of this interruption is never sent; the first failed play puts the context back, so
    // the second play gets a source.
    am.beginInterruption();
    EXPECT_EQ(am.soundEngine()->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kCDSoundNoSource);
    EXPECT_EQ(alcGetCurrentContext(), am.soundEngine()->openALContext());
    EXPECT_NE(am.soundEngine()->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kCDSoundNoSource);
}

// Each file is 220 frames at 22050 Hz. Ids go 0, 1, 2, and a file already loaded gets its id back.
// Freeing b makes id 1 invalid in the engine and the next new file d takes it. The failed missing
// file leaves id 3 for e. Releasing an unknown file changes nothing, so b then gets 4.
TEST_F(AudioManager, BufferIdsAreHandedOutAndRecycledLastFreedFirst)
{
    CDAudioManager& am = make();
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        ASSERT_TRUE(soundfixtures::writeTone(path(name), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 220));
    CDBufferManager buffers(am.soundEngine());
    EXPECT_EQ(buffers.bufferForFile(path("a.wav"), true), 0);
    EXPECT_EQ(buffers.bufferForFile(path("b.wav"), true), 1);
    EXPECT_EQ(buffers.bufferForFile(path("c.wav"), true), 2);
    EXPECT_EQ(buffers.bufferForFile(path("a.wav"), true), 0);
    buffers.releaseBufferForFile(path("b.wav"));
    EXPECT_FALSE(am.soundEngine()->validateBufferId(1));
    // Looking up without loading gives no buffer for a file that is not loaded.
    EXPECT_EQ(buffers.bufferForFile(path("b.wav"), false), CDBufferManager::kCDNoBuffer);
    EXPECT_EQ(buffers.bufferForFile(path("d.wav"), true), 1);

    EXPECT_EQ(buffers.bufferForFile(path("missing.wav"), true), CDBufferManager::kCDNoBuffer);
    EXPECT_EQ(buffers.bufferForFile(path("missing.wav"), false), CDBufferManager::kCDNoBuffer);
    EXPECT_EQ(buffers.bufferForFile(path("e.wav"), true), 3) << "the failed file's id is reused";
    buffers.releaseBufferForFile(path("never-loaded.wav"));
    EXPECT_EQ(buffers.bufferForFile(path("b.wav"), true), 4);
}

TEST_F(AudioManager, ChannelReportsFileChangesToItsDelegate)
{
    // Counts the file-change calls the channel makes.
    struct Delegate : CDLongAudioSourceDelegate {
        int changes = 0;
        void cdAudioSourceFileDidChange(CDLongAudioSource*) override { ++changes; }
    } delegate;
    CDLongAudioSource channel;
    channel.setDelegate(&delegate);
    EXPECT_EQ(channel.state(), 0);
    EXPECT_FALSE(channel.isPlaying());
    // A second load of the same path makes no call, and a missing file makes none either and
    // leaves no player.
    channel.load(path("menu.ogg"));
    channel.load(path("menu.ogg"));
    EXPECT_EQ(delegate.changes, 1);
    channel.load(path("battle.ogg"));
    EXPECT_EQ(delegate.changes, 2);
    channel.load(path("missing.ogg"));
    EXPECT_EQ(delegate.changes, 2);
    EXPECT_FALSE(channel.audioSourcePlayer());
}

TEST(AudioManagerSingleton, CreatedOnceWithTheConfiguredModeAndAnnounced)
{
    int announced = 0;
    int token = 0;
    // The announcement is counted through the default notification center.
    NotificationCenter::defaultCenter().addObserver(&token, kCDN_AudioManagerInitialised, [&] { ++announced; });
    // Ends any earlier shared manager so that configure takes effect for a fresh one.
    CDAudioManager::end();
    CDAudioManager::configure(kCDAudioModeEffectsOnly);
    CDAudioManager* first = CDAudioManager::sharedManager();
    EXPECT_EQ(CDAudioManager::sharedManager(), first);
    EXPECT_EQ(first->mode(), kCDAudioModeEffectsOnly);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised);
    EXPECT_EQ(announced, 1);
    CDAudioManager::end();
    // The state stays initialised after end, and the default mode is configured again for later
    // tests.
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised) << "end does not reset the state";
    CDAudioManager::configure(kCDAudioModeMusicUnlessOtherAudio);
    NotificationCenter::defaultCenter().removeObserver(&token);
}

TEST(AudioManagerSingleton, InitialisesOnAWorkerThread)
{
    // Asynchronous start can only be seen from the uninitialised state, so the test skips if the
    // manager was already made in this process.
    if (CDAudioManager::sharedManagerState() != kCDManagerUninitialised)
        GTEST_SKIP() << "the manager was already made in this process";
    std::promise<void> ready;
    int token = 0;
    NotificationCenter::defaultCenter().addObserver(&token, kCDN_AudioManagerInitialised, [&] { ready.set_value(); });
    CDAudioManager::initAsynchronously(kCDAudioModeEffectsAndMusic);
    // The state leaves Uninitialised at once, before the worker has finished.
    EXPECT_NE(CDAudioManager::sharedManagerState(), kCDManagerUninitialised);
    const bool done = ready.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The observer captures the local promise, so it is removed before the ASSERT that could
    // return early.
    NotificationCenter::defaultCenter().removeObserver(&token);
    ASSERT_TRUE(done);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), kCDManagerInitialised);
    EXPECT_EQ(CDAudioManager::sharedManager()->mode(), kCDAudioModeEffectsAndMusic);
    CDAudioManager::end();
    CDAudioManager::configure(kCDAudioModeMusicUnlessOtherAudio);
}

} // namespace
