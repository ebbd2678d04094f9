/*
 * Tests CDSoundEngine on a real OpenAL context. The tests cover how the engine hands out its
 * kMaxSources voices, splits them into source groups, grows and refreshes its buffer table, and
 * loads sounds from memory, from files below the resource root and in the background. They also
 * check what it reports through NotificationCenter. Play results are OpenAL source ids, with
 * kCDSoundMuted and kCDSoundNoSource as the refused answers. The free helpers read a source's
 * state, its attached buffer and the listener gain straight from OpenAL, so checks bypass the
 * engine's own getters.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <sndfile.h>
#include <vector>

#include "SoundFixtures.h"
#include "TempFolders.h"
#include "platform/CDAsynchBufferLoader.h"
#include "platform/CDOpenALSupport.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"
#include "platform/NotificationCenter.h"

namespace {

using namespace ccaudio::platform;

// Returns 0 when OpenAL writes nothing, as for an id that is no source.
ALint sourceState(uint32_t source)
{
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

ALint attachedBuffer(uint32_t source)
{
    ALint buffer = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    return buffer;
}

// Starts at −1 so a failed query is not mistaken for a muted listener.
float listenerGain()
{
    ALfloat gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

// An engine on the real OpenAL (its null output) with a one-second tone in
// buffers 0 and 1. Sounds are played looping so that they stay playing for
// as long as a test looks at them.
class SoundEngine : public ::testing::Test {
protected:
    // Every test gets a new engine that owns all kMaxSources voices and has buffers 0 and 1
    // loaded.
    void SetUp() override
    {
        engine = CDSoundEngine::create();
        ASSERT_TRUE(engine->functioning());
        ASSERT_EQ(engine->sourceTotal(), CDSoundEngine::kMaxSources);
        ASSERT_TRUE(load(0));
        ASSERT_TRUE(load(1));
    }

    // The byte count is twice the sample count: one second of 16-bit stereo at 44100 Hz is 44100 ×
    // 2 × 2 = 176400 bytes, which bufferDurationInSeconds reads as 1 s.
    bool load(int soundId, int seconds = 1)
    {
        const std::vector<int16_t> pcm = soundfixtures::tone(44100 * seconds, 2, 44100);
        return engine->loadBufferFromData(soundId, pcm.data(), kCDFormatStereo16,
                                          static_cast<int32_t>(pcm.size() * 2), 44100);
    }
    // Sounds are played looping so their voices stay busy.
    uint32_t play(int soundId, int group = 0) { return engine->playSound(soundId, group, 1.0f, 0.0f, 1.0f, true); }

    std::shared_ptr<CDSoundEngine> engine;
};

TEST_F(SoundEngine, VoicesRotateAndTheThirtyThirdCutsOffTheFirst)
{
    std::vector<uint32_t> sources;
    for (int i = 0; i < CDSoundEngine::kMaxSources; ++i)
        sources.push_back(play(0));
    EXPECT_EQ(std::set<uint32_t>(sources.begin(), sources.end()).size(), sources.size());
    for (uint32_t source : sources) {
        ASSERT_NE(source, kCDSoundMuted);
        ASSERT_NE(source, kCDSoundNoSource);
        EXPECT_EQ(sourceState(source), AL_PLAYING);
    }
    // With every voice busy, the next play takes the oldest voice, sources[0], and puts the other
    // buffer on it; the play after that takes sources[1].
    const uint32_t again = play(1);
    EXPECT_EQ(again, sources[0]);
    EXPECT_EQ(sourceState(again), AL_PLAYING);
    EXPECT_NE(attachedBuffer(again), attachedBuffer(sources[1])) << "voice 0 now plays the other sound";
    EXPECT_EQ(play(0), sources[1]);
}

TEST_F(SoundEngine, NonInterruptibleGroupAnswersNoSourceWhenAllItsVoicesPlay)
{
    // Groups of 2 and 30 voices, 32 in all; only group 0 refuses to cut off its own playing
    // voices.
    engine->defineSourceGroups({2, 30});
    EXPECT_EQ(engine->sourceGroupTotal(), 2);
    engine->setSourceGroupNonInterruptible(0, true);
    const uint32_t first = play(0);
    const uint32_t second = play(0);
    EXPECT_NE(first, second);
    // Both group-0 voices are busy and may not be interrupted, so the third play is refused and
    // the first keeps playing.
    EXPECT_EQ(play(0), kCDSoundNoSource);
    EXPECT_EQ(sourceState(first), AL_PLAYING);

    engine->stopSound(second);
    // A stopped voice is free again and is handed out next.
    EXPECT_EQ(play(0), second);
    // The other group is unaffected and uses other voices.
    const uint32_t other = play(0, 1);
    EXPECT_NE(other, kCDSoundNoSource);
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);
}

TEST_F(SoundEngine, KeptVoiceStaysOutOfTheRotationUntilReleased)
{
    // One group of three voices; taking a kept voice leaves two for playSound.
    engine->defineSourceGroups({3});
    std::shared_ptr<CDSoundSource> kept = engine->soundSourceForSound(1, 0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->soundId(), 1);
    EXPECT_FLOAT_EQ(kept->gain(), 1.0f);
    EXPECT_FLOAT_EQ(kept->pitch(), 1.0f);
    // A kept voice starts at gain and pitch 1, not looping, and reports its sound's one-second
    // duration.
    EXPECT_FALSE(kept->looping());
    EXPECT_NEAR(kept->durationInSeconds(), 1.0f, 1e-6);

    std::set<uint32_t> rotation;
    for (int i = 0; i < 6; ++i)
        rotation.insert(play(0));
    // Six plays cycle over the two free voices only.
    EXPECT_EQ(rotation.size(), 2u);
    EXPECT_EQ(rotation.count(kept->sourceId()), 0u);

    EXPECT_TRUE(kept->play());
    EXPECT_TRUE(kept->isPlaying());
    const uint32_t keptSource = kept->sourceId();
    // Releasing the last reference returns the voice to the group even while it plays, so three
    // plays reach it again.
    kept.reset();
    for (int i = 0; i < 3; ++i)
        rotation.insert(play(0));
    EXPECT_EQ(rotation.count(keptSource), 1u);
}

TEST_F(SoundEngine, BufferTableGrowsInStepsOfSixteen)
{
    // Each case loads one id into a fresh 64-entry table and expects the next multiple of 16 above
    // the id: 64 → 80, 80 → 96, 100 → 112, while 63 fits without growth.
    const struct {
        int id;
        int total;
    } cases[] = {{64, 80}, {80, 96}, {100, 112}, {63, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The old engine is released before a new one is created.
        engine.reset();
        engine = CDSoundEngine::create();
        EXPECT_EQ(engine->bufferTotal(), 64);
        EXPECT_TRUE(load(c.id));
        EXPECT_EQ(engine->bufferTotal(), c.total);
        EXPECT_TRUE(engine->validateBufferId(c.id));
        EXPECT_NE(play(c.id), kCDSoundMuted);
    }
    // kMaxBufferTotal itself and negative ids are refused and leave the last, ungrown table at 64.
    EXPECT_FALSE(load(CDSoundEngine::kMaxBufferTotal));
    EXPECT_FALSE(load(-1));
    EXPECT_EQ(engine->bufferTotal(), 64);
}

TEST_F(SoundEngine, ReloadingABufferStopsTheVoicesThatPlayIt)
{
    const uint32_t playing = play(0);
    const uint32_t other = play(1);
    ASSERT_EQ(sourceState(playing), AL_PLAYING);
    const std::vector<int16_t> shortTone = soundfixtures::tone(100, 1, 8000);
    // 100 mono samples, 200 bytes at 8000 Hz, replace buffer 0.
    ASSERT_TRUE(engine->loadBufferFromData(0, shortTone.data(), kCDFormatMono16, 200, 8000));
    EXPECT_NE(sourceState(playing), AL_PLAYING);
    // Voices on the replaced buffer are stopped and detached (AL_BUFFER reads 0); voices on other
    // buffers continue.
    EXPECT_EQ(attachedBuffer(playing), 0);
    EXPECT_EQ(sourceState(other), AL_PLAYING);
    EXPECT_EQ(engine->bufferSizeInBytes(0), 200);
    EXPECT_EQ(engine->bufferFrequencyInHertz(0), 8000);

    // Unloading stops its voices the same way, then the id is invalid, plays come back muted and
    // the size reads −1.
    EXPECT_TRUE(engine->unloadBuffer(1));
    EXPECT_NE(sourceState(other), AL_PLAYING);
    EXPECT_FALSE(engine->validateBufferId(1));
    EXPECT_EQ(play(1), kCDSoundMuted);
    EXPECT_EQ(engine->bufferSizeInBytes(1), -1);
}

TEST_F(SoundEngine, DurationFollowsTheFormat)
{
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(0), 1.0f);
    const std::vector<uint8_t> mono8(22050, 128);
    // 22050 bytes of 8-bit mono at 22050 Hz is one second; read as 8-bit stereo, the same bytes
    // are half as many frames, 0.5 s.
    ASSERT_TRUE(engine->loadBufferFromData(2, mono8.data(), kCDFormatMono8, 22050, 22050));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(2), 1.0f);
    ASSERT_TRUE(engine->loadBufferFromData(3, mono8.data(), kCDFormatStereo8, 22050, 22050));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), 0.5f);
    // −1 and 1000 are out of range, 5 was never loaded and 64 is past the table; each gives −1.
    for (int invalid : {-1, 5, 64, 1000})
        EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(invalid), -1.0f) << invalid;
}

TEST_F(SoundEngine, BlockedGroupStopsAndPlaysNothingUntilReleased)
{
    const uint32_t playing = play(0);
    // setSourceGroupEnabled(0, true) stops the group's voices and makes its plays return
    // kCDSoundMuted until it is called with false.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_NE(sourceState(playing), AL_PLAYING);
    EXPECT_EQ(play(0), kCDSoundMuted);
    engine->setSourceGroupEnabled(0, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(0));
    EXPECT_NE(play(0), kCDSoundMuted);
}

TEST_F(SoundEngine, MuteKeepsTheMasterGainForUnmute)
{
    // While muted the listener gain stays 0 and setMasterGain only records the value, which
    // unmuting applies.
    engine->setMute(true);
    EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
    engine->setMasterGain(0.3f);
    EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.3f);

    engine->setMasterGain(0.5f);
    engine->setMute(true);
    EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
    const uint32_t source = play(0);
    EXPECT_EQ(sourceState(source), AL_PLAYING) << "a muted engine still plays, silently";
    engine->setMute(false);
    EXPECT_FLOAT_EQ(listenerGain(), 0.5f);
}

TEST_F(SoundEngine, DisabledEngineStopsEverythingAndPlaysNothing)
{
    const uint32_t first = play(0);
    const uint32_t second = play(1);
    // Disabling stops every voice and refuses plays with kCDSoundMuted; re-enabling lets plays
    // through again.
    engine->setEnabled(false);
    EXPECT_NE(sourceState(first), AL_PLAYING);
    EXPECT_NE(sourceState(second), AL_PLAYING);
    EXPECT_EQ(play(0), kCDSoundMuted);
    engine->setEnabled(true);
    EXPECT_NE(play(0), kCDSoundMuted);
}

TEST_F(SoundEngine, PauseAndResumeOneOrAll)
{
    const uint32_t first = play(0);
    const uint32_t second = play(1);
    engine->pauseSound(first);
    EXPECT_EQ(sourceState(first), AL_PAUSED);
    engine->resumeSound(first);
    EXPECT_EQ(sourceState(first), AL_PLAYING);

    // second is stopped, not paused, so resumeAllSounds leaves it alone.
    engine->stopSound(second);
    engine->pauseAllSounds();
    EXPECT_EQ(sourceState(first), AL_PAUSED);
    engine->resumeAllSounds();
    EXPECT_EQ(sourceState(first), AL_PLAYING);
    EXPECT_NE(sourceState(second), AL_PLAYING) << "resume restarts only paused voices";
    engine->stopAllSounds();
    EXPECT_NE(sourceState(first), AL_PLAYING);
}

// Ids and groups from a caller are checked before any record is read.
TEST_F(SoundEngine, OutOfRangeIdsAndGroupsAreRefused)
{
    // Negative, unloaded and too large sound ids give kCDSoundMuted; a group that does not exist
    // gives kCDSoundNoSource, and only group 0 exists before defineSourceGroups.
    EXPECT_EQ(play(-1), kCDSoundMuted);
    EXPECT_EQ(play(5), kCDSoundMuted) << "never loaded";
    EXPECT_EQ(play(100000), kCDSoundMuted);
    EXPECT_EQ(play(0, 1), kCDSoundNoSource);
    EXPECT_EQ(play(0, -3), kCDSoundNoSource);
    EXPECT_FALSE(engine->soundSourceForSound(100000, 0));
    EXPECT_FALSE(engine->soundSourceForSound(0, 7));
    EXPECT_FALSE(engine->sourceGroupEnabled(9));
    // Setters and stops on a missing group must pass without effect.
    engine->setSourceGroupEnabled(9, true);
    engine->setSourceGroupNonInterruptible(-1, true);
    engine->stopSourceGroup(9);

    // Counts beyond the 32 voices are cut to the voices that exist.
    engine->defineSourceGroups({40, 10, -2});
    EXPECT_EQ(engine->sourceGroupTotal(), 3);
    std::set<uint32_t> all;
    // Forty plays cycle through exactly the 32 voices of group 0.
    for (int i = 0; i < 40; ++i)
        all.insert(play(0));
    EXPECT_EQ(all.size(), 32u);
    EXPECT_EQ(play(0, 1), kCDSoundNoSource);
    EXPECT_EQ(play(0, 2), kCDSoundNoSource);
}

TEST_F(SoundEngine, LoadsFilesBelowTheResourceRoot)
{
    testsupport::TempFolders folders;
    // 2205 frames of mono 16-bit tone make 4410 bytes.
    ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + "sfx/click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                         22050, 2205));
    ASSERT_TRUE(testsupport::writeFile(folders.resources() + "sfx/broken.wav", "RIFF"));
    // A relative path is looked up below the resource root; an absolute path under it loads too.
    EXPECT_TRUE(engine->loadBuffer(4, "sfx/click.wav"));
    EXPECT_EQ(engine->bufferSizeInBytes(4), 4410);
    EXPECT_EQ(engine->bufferFrequencyInHertz(4), 22050);
    EXPECT_TRUE(engine->loadBuffer(5, folders.resources() + "sfx/click.wav"));

    // A file holding only "RIFF" and a missing file both fail and leave their ids unloaded.
    EXPECT_FALSE(engine->loadBuffer(6, "sfx/broken.wav"));
    EXPECT_FALSE(engine->loadBuffer(7, "sfx/missing.wav"));
    EXPECT_FALSE(engine->validateBufferId(6));
    EXPECT_EQ(play(6), kCDSoundMuted);
    // A failed buffer loads again once the file is good.
    ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + "sfx/broken.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                         22050, 100));
    EXPECT_TRUE(engine->loadBuffer(6, "sfx/broken.wav"));
}

TEST_F(SoundEngine, LoadsInTheBackgroundAndSaysWhenDone)
{
    testsupport::TempFolders folders;
    // name[2] is 'w' only for "a.wav", so a.wav is written as WAV and b.ogg as Ogg Vorbis.
    for (const char* name : {"a.wav", "b.ogg"})
        ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + name,
                                             name[2] == 'w' ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                                            : SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                                             1, 22050, 2205));
    std::promise<void> done;
    int token = 0;
    // The observer is keyed by the token's address, which removeObserver uses; the callback
    // fulfils the promise when the whole batch ends.
    NotificationCenter::defaultCenter().addObserver(&token, kCDN_AsynchLoadComplete, [&] { done.set_value(); });
    engine->loadBuffersAsynchronously({CDBufferLoadRequest(10, "a.wav"), CDBufferLoadRequest(11, "b.ogg"),
                                       CDBufferLoadRequest(70, "missing.wav")});
    // Waits at most 30 seconds so a lost notification fails the test instead of hanging it.
    const bool finished = done.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The observer is removed before any assertion can return, since its lambda refers to this
    // test's locals.
    NotificationCenter::defaultCenter().removeObserver(&token);
    ASSERT_TRUE(finished);
    EXPECT_FLOAT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_TRUE(engine->validateBufferId(10));
    EXPECT_TRUE(engine->validateBufferId(11));
    EXPECT_FALSE(engine->validateBufferId(70));
    EXPECT_EQ(engine->bufferTotal(), 80) << "the failed id still grew the table";
}

// OpenAL keeps one error slot per context: the main thread's harmless errors
// (stopping a muted result) must not land in a background load's check.
TEST_F(SoundEngine, BackgroundLoadsSurviveMainThreadErrors)
{
    testsupport::TempFolders folders;
    ASSERT_TRUE(soundfixtures::writeTone(folders.resources() + "tick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                         64));
    std::vector<CDBufferLoadRequest> requests;
    // 200 loads of the same short file, ids 2 to 201, keep the background work going while the
    // loop below runs.
    for (int id = 2; id < 202; ++id)
        requests.emplace_back(id, "tick.wav");
    std::atomic<bool> finished {false};
    int token = 0;
    NotificationCenter::defaultCenter().addObserver(&token, kCDN_AsynchLoadComplete, [&] { finished = true; });
    engine->loadBuffersAsynchronously(std::move(requests));
    // Stopping kCDSoundMuted and pausing kCDSoundNoSource raise harmless errors on the main
    // thread, repeated until the batch reports completion.
    while (!finished) {
        engine->stopSound(kCDSoundMuted);
        engine->pauseSound(kCDSoundNoSource);
    }
    NotificationCenter::defaultCenter().removeObserver(&token);
    int loaded = 0;
    for (int id = 2; id < 202; ++id)
        loaded += engine->validateBufferId(id) ? 1 : 0;
    // Every load must succeed despite the errors raised meanwhile.
    EXPECT_EQ(loaded, 200);
}

TEST_F(SoundEngine, PlayingWithoutAContextReportsABadContext)
{
    int token = 0;
    int reports = 0;
    NotificationCenter::defaultCenter().addObserver(&token, kCDN_BadAlContext, [&] { ++reports; });
    // With no current context, the next play is refused and reported once through
    // kCDN_BadAlContext.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(play(0), kCDSoundNoSource);
    // The engine's context is made current again so later plays work.
    alcMakeContextCurrent(static_cast<ALCcontext*>(engine->openALContext()));
    NotificationCenter::defaultCenter().removeObserver(&token);
    EXPECT_EQ(reports, 1);
    EXPECT_NE(play(0), kCDSoundNoSource);
}

TEST_F(SoundEngine, KeptVoiceControls)
{
    std::shared_ptr<CDSoundSource> voice = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(voice);
    // Pitch, pan and looping set on a kept voice read back unchanged.
    voice->setPitch(1.5f);
    voice->setPan(-0.5f);
    voice->setLooping(true);
    EXPECT_FLOAT_EQ(voice->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(voice->pan(), -0.5f);
    EXPECT_TRUE(voice->looping());

    voice->setGain(0.8f);
    // Muting a kept voice keeps its gain setting, and a gain set while muted is the one left after
    // unmuting.
    voice->setMute(true);
    EXPECT_FLOAT_EQ(voice->gain(), 0.8f);
    voice->setGain(0.4f);
    voice->setMute(false);
    EXPECT_FLOAT_EQ(voice->gain(), 0.4f);

    EXPECT_TRUE(voice->play());
    // A disabled voice stops and refuses play() until enabled.
    voice->setEnabled(false);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(voice->play());
    voice->setEnabled(true);
    voice->setSoundId(1);
    EXPECT_EQ(voice->soundId(), 1);
    // After setSoundId(1), the kept voice carries the same OpenAL buffer as a voice from play(1).
    EXPECT_EQ(attachedBuffer(voice->sourceId()), attachedBuffer(play(1)));
}

TEST_F(SoundEngine, KeptVoiceOutlivingItsEngineIsHarmless)
{
    std::shared_ptr<CDSoundSource> voice = engine->soundSourceForSound(0, 0);
    ASSERT_TRUE(voice);
    // The kept voice outlives the engine: its duration then reads −1, and setSoundId and release
    // must complete without the engine.
    engine.reset();
    EXPECT_FLOAT_EQ(voice->durationInSeconds(), -1.0f);
    voice->setSoundId(1);
    voice.reset();
}

} // namespace
