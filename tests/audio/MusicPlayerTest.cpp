/*
 * Tests MusicPlayer, which decodes a music file and plays it through MusicOutput, along with the
 * device handling it shares with the effects' OpenAL device. The MusicPlayback fixture switches
 * MusicOutput to a 44100 Hz loopback. Playback then advances only when render() pulls frames,
 * which alternates MusicOutput::render with MusicPlayer::updateAll as a game loop would, and the
 * tests inspect the rendered stereo floats. The MusicOnTheDevice tests use a real output, with
 * helpers that set an environment variable or count OpenAL opens for a scope. Tone files are
 * written with libsndfile into temporary resource folders.
 */
#include <AL/alc.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "SoundFixtures.h"
#include "TempFolders.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "platform/CDLongAudioSource.h"

namespace {

using host::MusicOutput;
using host::MusicPlayer;

constexpr int kRate = 44100;

// Music rendered on a loopback output: playback time moves only as the test
// renders, and the rendered samples show what was heard.
class MusicPlayback : public ::testing::Test {
protected:
    // Every test starts on the loopback, and TearDown goes back to the default device so later
    // tests are unaffected.
    void SetUp() override { ASSERT_TRUE(MusicOutput::useLoopback(kRate)); }
    void TearDown() override { MusicOutput::useDefaultDevice(); }

    // Renders frames in steps of a game frame's worth, updating the players in between.
    std::vector<float> render(int frames)
    {
        // Output is interleaved stereo, two floats per frame.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames;) {
            // 735 frames is a sixtieth of a second at 44100 Hz; the last step is shorter when
            // frames is not a multiple of it.
            const int step = std::min(735, frames - done);
            MusicOutput::render(out.data() + static_cast<size_t>(done) * 2, step);
            MusicPlayer::updateAll();
            done += step;
        }
        return out;
    }
    // Measures from frame `from` to the end of the rendered frames; the tests compare the result
    // with values on the 16-bit scale up to 32767.
    static int loudness(const std::vector<float>& out, size_t from = 0)
    {
        return soundfixtures::peak(out, 2, from, out.size() / 2);
    }
    std::string toneFile(const std::string& name, int format, int channels, int frames)
    {
        const std::string path = folders.resources() + name;
        // An empty path tells the caller the tone could not be written.
        return soundfixtures::writeTone(path, format, channels, kRate, frames) ? path : std::string();
    }

    testsupport::TempFolders folders;
};

TEST_F(MusicPlayback, PlaysPausesAndResumesEachFormat)
{
    struct Case {
        const char* name;
        int format;
        int channels;
    } cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"mono.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!soundfixtures::canWrite(c.format, c.channels, kRate))
            continue;  // MP3 needs an encoder this libsndfile may lack
        const std::string path = toneFile(c.name, c.format, c.channels, kRate);
        ASSERT_FALSE(path.empty());
        std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
        ASSERT_TRUE(player);

        EXPECT_EQ(loudness(render(2048)), 0) << "nothing plays before play()";
        EXPECT_EQ(player->currentTime(), 0.0);
        ASSERT_TRUE(player->play());
        EXPECT_TRUE(player->isPlaying());
        // The first 2048 rendered frames are not checked; 8192 frames move the time to 8192 /
        // 44100 ≈ 0.186 s.
        EXPECT_GT(loudness(render(8192), 2048), 8000);
        EXPECT_NEAR(player->currentTime(), 8192.0 / kRate, 0.01);

        // Pausing silences the output within 64 frames and keeps the time where it was.
        player->pause();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(loudness(render(8192), 64), 0);
        EXPECT_NEAR(player->currentTime(), 8192.0 / kRate, 0.01);

        // Play resumes from the paused place, so the two loud spans add up to 16384 frames.
        ASSERT_TRUE(player->play());
        EXPECT_GT(loudness(render(8192), 64), 8000);
        EXPECT_NEAR(player->currentTime(), 16384.0 / kRate, 0.01);
    }
}

// A start decodes a fifth of a second, not the whole queue: the frames between two updates
// fill the rest. A tune prepared and then rewound to its start, as loading it again to play
// does, keeps what was decoded.
TEST_F(MusicPlayback, AStartDecodesLittleAndARewindToItKeepsIt)
{
    const std::string path = toneFile("start.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate * 2);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->prepareToPlay());
    // What prepareToPlay queues must be positive and at most a quarter second, 11025 frames.
    const int64_t prepared = player->queuedFrames();
    EXPECT_GT(prepared, 0);
    EXPECT_LE(prepared, kRate / 4);
    // Rewinding to 0 right after preparing keeps the decoded frames.
    player->setCurrentTime(0.0);
    EXPECT_EQ(player->queuedFrames(), prepared);

    ASSERT_TRUE(player->play());
    EXPECT_EQ(player->queuedFrames(), prepared);
    const std::vector<float> heard = render(kRate);
    EXPECT_GT(player->queuedFrames(), kRate / 4) << "updates fill the whole queue";
    // No gap: every game frame's worth of the second heard is loud.
    for (size_t from = 2048; from + 735 <= heard.size() / 2; from += 735)
        ASSERT_GT(soundfixtures::peak(heard, 2, from, from + 735), 8000) << "at frame " << from;
}

TEST_F(MusicPlayback, ReportsItsEndOnceAfterTheLastLoop)
{
    // kRate / 10 frames is 0.1 s of mono tone.
    const std::string path = toneFile("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate / 10);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    int finished = 0;
    player->setFinishHandler([&](bool successfully) {
        EXPECT_TRUE(successfully);
        ++finished;
    });
    player->setNumberOfLoops(2);  // three plays of 0.1 s
    ASSERT_TRUE(player->play());

    // 0.28 s falls inside the third play, which runs from 0.2 to 0.3 s: it is loud from 0.25 s on,
    // and the handler has not run.
    std::vector<float> heard = render(kRate * 28 / 100);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(loudness(heard, static_cast<size_t>(kRate) * 25 / 100), 8000) << "the third play is heard";

    // 0.12 s more brings the total to 0.40 s, past the end at 0.3 s. By then the handler has run
    // once and the player has stopped and rewound to 0. From 0.04 s into these frames (0.32 s
    // overall) nothing is heard.
    std::vector<float> after = render(kRate * 12 / 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_EQ(loudness(after, static_cast<size_t>(kRate) * 4 / 100), 0);
    // Further rendering must not call the handler again.
    render(kRate / 10);
    EXPECT_EQ(finished, 1);
}

TEST_F(MusicPlayback, EndlessLoopNeverFinishes)
{
    // A 0.05 s file with loops −1 plays twenty times over the rendered second, and the last tenth
    // is still loud.
    const std::string path = toneFile("loop.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate / 20);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    bool finished = false;
    player->setFinishHandler([&](bool) { finished = true; });
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    std::vector<float> heard = render(kRate);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(loudness(heard, static_cast<size_t>(kRate) * 9 / 10), 8000);
}

TEST_F(MusicPlayback, StopKeepsThePlaceAndRewindGoesBackToTheStart)
{
    const std::string path = toneFile("place.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    // 8820 frames is 0.2 s; stop keeps that place, unlike the end of playback, which rewinds.
    render(8820);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.2, 0.01);
    EXPECT_EQ(loudness(render(4096), 64), 0);
    EXPECT_NEAR(player->currentTime(), 0.2, 0.01);

    ASSERT_TRUE(player->play());
    // 4410 frames adds 0.1 s to the 0.2 s kept.
    render(4410);
    EXPECT_NEAR(player->currentTime(), 0.3, 0.01);
    // Rewinding while playing keeps the player playing from 0.
    player->setCurrentTime(0.0);
    EXPECT_NEAR(player->currentTime(), 0.0, 0.001);
    EXPECT_TRUE(player->isPlaying());
    render(4410);
    EXPECT_NEAR(player->currentTime(), 0.1, 0.01);
}

// Files at another rate than the output's are resampled: the tone keeps its pitch and the
// file its length, and mono is heard on both sides.
TEST_F(MusicPlayback, OtherRatesKeepTheirPitchAndLength)
{
    const struct {
        int rate;
        int channels;
    } cases[] = {{22050, 1}, {48000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string path = folders.resources() + "rate" + std::to_string(c.rate) + ".wav";
        // Each file holds rate / 2 frames, half a second at its own rate, so it ends at 0.5 s of
        // output whatever its rate.
        ASSERT_TRUE(soundfixtures::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.channels, c.rate, c.rate / 2));
        std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
        ASSERT_TRUE(player);
        bool finished = false;
        player->setFinishHandler([&](bool) { finished = true; });
        ASSERT_TRUE(player->play());

        // 0.45 s of output is 19845 frames, short of the end.
        const std::vector<float> heard = render(kRate * 45 / 100);
        EXPECT_FALSE(finished);
        EXPECT_NEAR(player->currentTime(), 0.45, 0.001);
        for (int side : {0, 1}) {
            // A 440 Hz tone changes sign twice a period.
            int crossings = 0;
            for (size_t i = 1; i < heard.size() / 2; ++i)
                crossings += (heard[(i - 1) * 2 + side] < 0.0f) != (heard[i * 2 + side] < 0.0f);
            // A 440 Hz tone over 0.45 s changes sign 2 × 440 × 0.45 = 396 times; a wrong rate
            // conversion would scale that count.
            EXPECT_NEAR(crossings, 2 * 440 * 0.45, 4) << "side " << side;
            float top = 0.0f;
            for (size_t i = side; i < heard.size(); i += 2)
                top = std::max(top, std::fabs(heard[i]));
            // Both sides must peak near 0.5, including the second side for the mono file.
            EXPECT_NEAR(top, 0.5f, 0.01f) << "side " << side;
        }

        // The file ends 0.05 s into these frames.
        const std::vector<float> after = render(kRate / 10);
        EXPECT_TRUE(finished);
        // The first 2205 frames (4410 floats) come before the file's end and are loud; from two
        // frames past it, all is silent.
        EXPECT_GT(loudness(std::vector<float>(after.begin(), after.begin() + kRate * 5 / 100 * 2)), 8000);
        EXPECT_EQ(loudness(after, kRate * 5 / 100 + 2), 0);
    }
}

TEST_F(MusicPlayback, VolumeScalesTheOutput)
{
    const std::string path = toneFile("vol.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    const int full = loudness(render(4096), 1024);
    player->setVolume(0.25f);
    const int quarter = loudness(render(4096), 1024);
    // A quarter volume must give a quarter of the peak, within a twentieth of the full one.
    EXPECT_NEAR(quarter, full / 4, full / 20);
    player->setVolume(0.0f);
    EXPECT_EQ(loudness(render(4096), 1024), 0);

    const struct {
        float given;
        float kept;
    } clamps[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.5f, 0.5f}};
    for (const auto& c : clamps) {
        player->setVolume(c.given);
        EXPECT_EQ(player->volume(), c.kept) << c.given;
    }
}

TEST_F(MusicPlayback, PlayersPlayingTogetherAreSummed)
{
    const std::string path = toneFile("both.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate);
    std::unique_ptr<MusicPlayer> first = MusicPlayer::create(path);
    std::unique_ptr<MusicPlayer> second = MusicPlayer::create(path);
    ASSERT_TRUE(first && second);
    first->setVolume(0.25f);
    second->setVolume(0.25f);
    ASSERT_TRUE(first->play());
    const int alone = loudness(render(4096), 1024);
    // Rewinding the first player as the second starts lines up both tones so their peaks add.
    first->setCurrentTime(0.0);
    ASSERT_TRUE(second->play());
    const int together = loudness(render(4096), 1024);
    // At volume 0.25 one player peaks near 32767 / 8, and two together near twice that.
    EXPECT_NEAR(alone, 32767 / 8, 100);
    EXPECT_NEAR(together, 2 * alone, 100);
}

TEST_F(MusicPlayback, FinishHandlerMayDestroyThePlayer)
{
    const std::string path = toneFile("gone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 2000);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    std::unique_ptr<MusicPlayer> other = MusicPlayer::create(path);
    ASSERT_TRUE(other);
    // The handler destroys its own player and the other one during updateAll; the 2000-frame file
    // ends within the 4410 rendered frames.
    player->setFinishHandler([&](bool) {
        player.reset();
        other.reset();
    });
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(other->play());
    render(kRate / 10);
    EXPECT_FALSE(player);
    EXPECT_FALSE(other);
}

TEST_F(MusicPlayback, FilesThatCannotPlayGiveNoPlayer)
{
    const std::string garbage = folders.resources() + "garbage.mp3";
    // 4000 identical bytes that form no audio file.
    ASSERT_TRUE(testsupport::writeFile(garbage, std::string(4000, '\x5A')));
    const std::string surround = toneFile("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 1000);
    // A missing file, unreadable content and six channels each give no player and a non-empty
    // error.
    for (const std::string& path : {folders.resources() + "missing.ogg", garbage, surround}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(MusicPlayer::create(path, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    // Keeps the prior value, if any, for the destructor; m_name stores the given pointer, so that
    // string must outlive the object.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // Puts back the prior value, or removes the variable if there was none.
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Counts the opens of the effects' OpenAL device while it lives.
struct CountedOpenALOpens {
    int opens = 0;
    CountedOpenALOpens()
    {
        // Every open of the effects' device goes through this counter and opens the default OpenAL
        // device.
        host::AudioDevice::setOpenerForTest([this]() -> ALCdevice* {
            ++opens;
            return alcOpenDevice(nullptr);
        });
    }
    // Passing nullptr puts back the normal opener.
    ~CountedOpenALOpens() { host::AudioDevice::setOpenerForTest(nullptr); }
};

// On a device (the dummy driver here), not a loopback: music has an output of its own and
// leaves the effects' OpenAL device alone, so the program holds one OpenAL context.
TEST(MusicOnTheDevice, PlaysWithoutTheEffectsOpenALDevice)
{
    testsupport::TempFolders folders;
    const std::string path = folders.resources() + "tune.ogg";
    ASSERT_TRUE(soundfixtures::writeTone(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kRate, kRate / 10));
    CountedOpenALOpens openAL;
    // timesOpened is compared as a difference because earlier tests may already have opened the
    // output.
    const int opened = MusicOutput::timesOpened();
    {
        std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
        // Skipped when MusicOutput reports no device on this machine.
        if (MusicOutput::missing())
            GTEST_SKIP() << "no audio device";
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->play());
        MusicPlayer::updateAll();
        // Creating, playing and one update open the music output exactly once.
        EXPECT_EQ(MusicOutput::timesOpened() - opened, 1);
    }
    // The counting opener was never called, so music never opened the effects' OpenAL device.
    EXPECT_EQ(openAL.opens, 0);
}

// A machine where music finds no device: one line for the whole process, the same the
// effects' missing device would write, no line of the music channel's own, and the device
// is not asked for again.
TEST(MusicOnTheDevice, AMissingDeviceIsToldOnceAndNotAskedForAgain)
{
    testsupport::TempFolders folders;
    const std::string path = folders.resources() + "tune.wav";
    ASSERT_TRUE(soundfixtures::writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, kRate / 10));
    host::AudioDevice::setOpenerForTest(nullptr);  // a fresh start: the line may be told
    testsupport::LogCapture log;
    {
        // SDL_AUDIODRIVER names a driver that does not exist, so no device is found for this
        // scope.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        std::string error;
        EXPECT_FALSE(MusicPlayer::create(path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(MusicOutput::missing());
        // A long audio source loaded on the same missing device gets no player and refuses to
        // play.
        ccaudio::platform::CDLongAudioSource channel;
        channel.load(path);
        EXPECT_FALSE(channel.audioSourcePlayer());
        EXPECT_FALSE(channel.play());
    }
    // Even with the variable restored, the output stays reported missing and no device is tried.
    EXPECT_FALSE(MusicPlayer::create(path)) << "the working driver is not tried";
    // Exactly one line is logged over all these attempts.
    EXPECT_EQ(log.text, "Audio: no sound device; the game plays without sound\n");

    // Clearing the remembered miss and the opener lets the next create find the device again.
    MusicOutput::forgetMissingForTest();
    host::AudioDevice::setOpenerForTest(nullptr);
    EXPECT_TRUE(MusicPlayer::create(path));
}

} // namespace
