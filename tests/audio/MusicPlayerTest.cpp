#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "TempFolders.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"

namespace {

using host::MusicOutput;
using host::MusicPlayer;

constexpr int kRate = 44100;

// Music rendered on a loopback output: playback time moves only as the test
// renders, and the rendered samples show what was heard.
class MusicPlayback : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MusicOutput::useLoopback(kRate)); }
    void TearDown() override { MusicOutput::useDefaultDevice(); }

    // Renders frames in steps of a game frame's worth, updating the players in between.
    std::vector<float> render(int frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames;) {
            const int step = std::min(735, frames - done);
            MusicOutput::render(out.data() + static_cast<size_t>(done) * 2, step);
            MusicPlayer::updateAll();
            done += step;
        }
        return out;
    }
    static int loudness(const std::vector<float>& out, size_t from = 0)
    {
        return soundfixtures::peak(out, 2, from, out.size() / 2);
    }
    std::string toneFile(const std::string& name, int format, int channels, int frames)
    {
        const std::string path = folders.resources() + name;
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
        EXPECT_GT(loudness(render(8192), 2048), 8000);
        EXPECT_NEAR(player->currentTime(), 8192.0 / kRate, 0.01);

        player->pause();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(loudness(render(8192), 64), 0);
        EXPECT_NEAR(player->currentTime(), 8192.0 / kRate, 0.01);

        ASSERT_TRUE(player->play());
        EXPECT_GT(loudness(render(8192), 64), 8000);
        EXPECT_NEAR(player->currentTime(), 16384.0 / kRate, 0.01);
    }
}

TEST_F(MusicPlayback, ReportsItsEndOnceAfterTheLastLoop)
{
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

    std::vector<float> heard = render(kRate * 28 / 100);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(loudness(heard, static_cast<size_t>(kRate) * 25 / 100), 8000) << "the third play is heard";

    std::vector<float> after = render(kRate * 12 / 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_EQ(loudness(after, static_cast<size_t>(kRate) * 4 / 100), 0);
    render(kRate / 10);
    EXPECT_EQ(finished, 1);
}

TEST_F(MusicPlayback, EndlessLoopNeverFinishes)
{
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
    render(8820);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.2, 0.01);
    EXPECT_EQ(loudness(render(4096), 64), 0);
    EXPECT_NEAR(player->currentTime(), 0.2, 0.01);

    ASSERT_TRUE(player->play());
    render(4410);
    EXPECT_NEAR(player->currentTime(), 0.3, 0.01);
    player->setCurrentTime(0.0);
    EXPECT_NEAR(player->currentTime(), 0.0, 0.001);
    EXPECT_TRUE(player->isPlaying());
    render(4410);
    EXPECT_NEAR(player->currentTime(), 0.1, 0.01);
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

TEST_F(MusicPlayback, FinishHandlerMayDestroyThePlayer)
{
    const std::string path = toneFile("gone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 2000);
    std::unique_ptr<MusicPlayer> player = MusicPlayer::create(path);
    ASSERT_TRUE(player);
    std::unique_ptr<MusicPlayer> other = MusicPlayer::create(path);
    ASSERT_TRUE(other);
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
    ASSERT_TRUE(testsupport::writeFile(garbage, std::string(4000, '\x5A')));
    const std::string surround = toneFile("surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 1000);
    for (const std::string& path : {folders.resources() + "missing.ogg", garbage, surround}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(MusicPlayer::create(path, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
