/*
 * Exercises the ccaudio::SimpleAudioEngine facade together with the platform engine, buffer
 * manager and music player beneath it. SetUp sends music output to a 44100 Hz loopback and writes
 * one-second tone files into a temporary resource root. Tests then call the facade with relative
 * names and check the results through the platform objects, which work on full paths. TearDown
 * ends the platform engine, purges the file lookup and goes back to the default device, so each
 * test begins with no buffers or voices.
 */
#include <AL/al.h>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <typeinfo>
#include <vector>

#include "SimpleAudioEngine.h"
#include "SoundFixtures.h"
#include "TempFolders.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "platform/CCFileUtils.h"
#include "platform/CDAudioManager.h"
#include "platform/CDBufferManager.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"
#include "platform/SimpleAudioEngine.h"

namespace {

using ccaudio::platform::CDAudioManager;
using ccaudio::platform::CDBufferManager;
using PlatformEngine = ccaudio::platform::SimpleAudioEngine;

// The tests compare facade results with these two values as the muted answer and the no-source
// answer; they are never decoded.
constexpr unsigned int kMuted = 267312043;
constexpr unsigned int kNoSource = 267313068;

ALint sourceState(uint32_t source)
{
    // Starts at 0, so an id OpenAL rejects reads as 0 instead of any real playing or paused state.
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// The facade over the whole audio stack, with names resolved below a temporary
// resource root; torn down after each test so that every test starts afresh.
class AudioFacade : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Music is mixed into a loopback that renderMusic pulls from, not played through a device.
        ASSERT_TRUE(host::MusicOutput::useLoopback(44100));
        cc::CCFileUtils::purgeFileUtils();
        for (const char* name : {"sfx/click.wav", "sfx/skill.wav"}) {
            // Both effects are mono 16-bit PCM at 22050 Hz with 22050 frames, so each lasts one
            // second.
            ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                                 22050, 22050));
        }
        // Stereo Vorbis at 44100 Hz, 44100 frames: one second of music.
        ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + "bgm/menu.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2,
                                             44100, 44100));
    }
    void TearDown() override
    {
        PlatformEngine::end();
        cc::CCFileUtils::purgeFileUtils();
        host::MusicOutput::useDefaultDevice();
    }

    std::string full(const char* name) const { return folders.resources() + name; }
    static PlatformEngine* platform() { return PlatformEngine::sharedEngine(); }
    // Asks for the id without loading, so the lookup itself never creates a buffer; kCDNoBuffer
    // means the path is not loaded.
    static int bufferOf(const std::string& path) { return PlatformEngine::bufferManager()->bufferForFile(path, false); }
    static void renderMusic(int frames)
    {
        // 735 stereo frames is one sixtieth of a second at 44100 Hz; the buffer holds two floats
        // per frame.
        std::vector<float> out(2 * 735);
        // Renders whole chunks until at least `frames` are done, so 4410 frames takes six renders
        // and players get updateAll after each one.
        for (int done = 0; done < frames; done += 735) {
            host::MusicOutput::render(out.data(), 735);
            host::MusicPlayer::updateAll();
        }
    }

    testsupport::TempFolders folders;
    // Member initialisers run in the constructor before SetUp, so the facade is fetched before the
    // fixture files exist.
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::sharedEngine();
};

TEST_F(AudioFacade, VolumesAreClampedToZeroToOne)
{
    const struct {
        float given;
        float set;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 1.0f}, {0.5f, 0.5f},
                 {1.0f, 1.0f}, {-INFINITY, 0.0f}, {INFINITY, 1.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        audio->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(platform()->effectsVolume(), c.set);
        audio->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(platform()->backgroundMusicVolume(), c.set);
    }
}

TEST_F(AudioFacade, MissingEffectAnswersMutedAndIsNotRemembered)
{
    EXPECT_EQ(audio->playEffect("sfx/missing.wav", false), kMuted);
    // Neither the relative name nor the full path is recorded after the failed play.
    EXPECT_EQ(bufferOf("sfx/missing.wav"), CDBufferManager::kCDNoBuffer);
    EXPECT_EQ(bufferOf(full("sfx/missing.wav")), CDBufferManager::kCDNoBuffer);
    audio->preloadEffect("sfx/missing.wav");
    EXPECT_EQ(bufferOf("sfx/missing.wav"), CDBufferManager::kCDNoBuffer);
    // The failed attempt gave its id back: the next file takes id 0.
    audio->preloadEffect("sfx/click.wav");
    EXPECT_EQ(bufferOf(full("sfx/click.wav")), 0);
}

TEST_F(AudioFacade, SameEffectLoadsOnceAndPlaysOnSeveralVoices)
{
    // Looping voices stay playing long enough for the state checks that follow.
    const unsigned int first = audio->playEffect("sfx/click.wav", true);
    const unsigned int second = audio->playEffect("sfx/click.wav", true);
    ASSERT_NE(first, kMuted);
    ASSERT_NE(first, kNoSource);
    // Two plays of one file give two distinct voices over one buffer.
    EXPECT_NE(second, first);
    EXPECT_EQ(sourceState(first), AL_PLAYING);
    EXPECT_EQ(sourceState(second), AL_PLAYING);
    EXPECT_EQ(bufferOf(full("sfx/click.wav")), 0);
    audio->preloadEffect("sfx/skill.wav");
    EXPECT_EQ(bufferOf(full("sfx/skill.wav")), 1) << "click took one id only";
}

TEST_F(AudioFacade, StoppingMusicKeepsItsFileLoaded)
{
    audio->playBackgroundMusic("bgm/menu.ogg", true);
    EXPECT_TRUE(platform()->isBackgroundMusicPlaying());
    // Renders 0.1 s so the restart check below shows the position went back to the start.
    renderMusic(4410);
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(platform()->isBackgroundMusicPlaying());
    // Gone from disk: only a file still loaded can play again.
    std::remove(full("bgm/menu.ogg").c_str());
    audio->playBackgroundMusic("bgm/menu.ogg", true);
    EXPECT_TRUE(platform()->isBackgroundMusicPlaying());
    // Playing again starts from the beginning, within one millisecond, not from the 0.1 s reached
    // before the stop.
    EXPECT_NEAR(CDAudioManager::sharedManager()->backgroundMusic()->audioSourcePlayer()->currentTime(), 0.0, 0.001);
}

TEST_F(AudioFacade, PreloadedMusicWaitsForPlay)
{
    audio->preloadBackgroundMusic("bgm/menu.ogg");
    auto music = CDAudioManager::sharedManager()->backgroundMusic();
    EXPECT_EQ(music->audioSourceFilePath(), full("bgm/menu.ogg"));
    EXPECT_TRUE(music->audioSourcePlayer());
    EXPECT_FALSE(platform()->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("bgm/menu.ogg", false);
    EXPECT_TRUE(platform()->isBackgroundMusicPlaying());
    // Passing false for looping leaves the loop count at 0.
    EXPECT_EQ(music->numberOfLoops(), 0);
}

TEST_F(AudioFacade, StoppingAMutedOrNoSourceResultTouchesNoSound)
{
    const unsigned int playing = audio->playEffect("sfx/click.wav", true);
    ASSERT_EQ(sourceState(playing), AL_PLAYING);
    // Neither special result matches a real voice, so stopping or pausing with them leaves the
    // playing voice alone.
    platform()->stopEffect(kMuted);
    platform()->stopEffect(kNoSource);
    platform()->pauseEffect(kMuted);
    EXPECT_EQ(sourceState(playing), AL_PLAYING);
}

TEST_F(AudioFacade, PlatformEngineControlsEffects)
{
    // The platform call takes full paths, not names under the resource root.
    const uint32_t first = platform()->playEffect(full("sfx/click.wav"), true, 1.2f, -0.5f, 0.7f);
    const uint32_t second = platform()->playEffect(full("sfx/skill.wav"), true);
    platform()->pauseEffect(first);
    EXPECT_EQ(sourceState(first), AL_PAUSED);
    platform()->resumeEffect(first);
    EXPECT_EQ(sourceState(first), AL_PLAYING);
    platform()->pauseAllEffects();
    EXPECT_EQ(sourceState(second), AL_PAUSED);
    platform()->resumeAllEffects();
    EXPECT_EQ(sourceState(second), AL_PLAYING);
    platform()->stopEffect(second);
    EXPECT_NE(sourceState(second), AL_PLAYING);

    // Unloading stops the voice still playing that file and forgets its buffer.
    platform()->unloadEffect(full("sfx/click.wav"));
    EXPECT_NE(sourceState(first), AL_PLAYING);
    EXPECT_EQ(bufferOf(full("sfx/click.wav")), CDBufferManager::kCDNoBuffer);

    auto kept = platform()->soundSourceForFile(full("sfx/skill.wav"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->play());
    // A missing file yields no sound source.
    EXPECT_FALSE(platform()->soundSourceForFile(full("sfx/missing.wav")));

    platform()->setMute(true);
    EXPECT_TRUE(CDAudioManager::sharedManager()->mute());
    platform()->setMute(false);
    platform()->setEnabled(false);
    // While disabled, playing answers the muted result even though the file exists.
    EXPECT_EQ(audio->playEffect("sfx/skill.wav", false), kMuted);
    platform()->setEnabled(true);
    EXPECT_NE(audio->playEffect("sfx/skill.wav", false), kMuted);
    platform()->stopAllEffects();
}

TEST_F(AudioFacade, TypeHashIsComputedFromTheTypeName)
{
    // The hash must equal the hash of this compiler's typeid name for the facade class.
    EXPECT_EQ(audio->getClassTypeInfo(), cc::TypeInfo::hashTypeName(typeid(ccaudio::SimpleAudioEngine).name()));
    EXPECT_EQ(ccaudio::SimpleAudioEngine::sharedEngine(), audio);
}

} // namespace
