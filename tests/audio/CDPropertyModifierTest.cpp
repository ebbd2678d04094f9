/*
 * Tests the interpolation curves and the property modifiers that move a target's volume, gain,
 * pan, pitch or master gain from a start value to an end value as modify() is handed a progress
 * value. They also test the interrupt target group that forwards mute and enabled to its members.
 * Each modifier maps the progress through a CDFloatInterpolator with its own type and range and
 * writes the result to its target. With setStopTargetWhenComplete(true), reaching the end also
 * pauses or stops that target. The voice tests build a real engine with a looping tone, and the
 * group tests check call order through a logging member and then on real engine and channel
 * objects.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "host/Clock.h"
#include "platform/CDAudioInterruptTargetGroup.h"
#include "platform/CDFloatInterpolator.h"
#include "platform/CDLongAudioSource.h"
#include "platform/CDOpenALSupport.h"
#include "platform/CDPropertyModifier.h"
#include "platform/CDSoundEngine.h"
#include "platform/CDSoundSource.h"

namespace {

using namespace ccaudio::platform;

TEST(FloatInterpolator, CurvesGiveTheirValues)
{
    // Each case is interpolation type, start, end, progress and expected value. Linear 1 to 0 at
    // 0.25 gives 1 − 0.25 = 0.75, and the S-curve value 0.15625 at 0.25 equals 3t² − 2t³ there
    // (0.1875 − 0.03125). The later rows cover progress at or past 1, a NaN progress that lands on
    // the end value, an equal start and end, and a type number no curve uses, which yields 0.
    const struct {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {kCDInterpolationLinear, 1.0f, 0.0f, 0.25f, 0.75f},
        {kCDInterpolationLinear, 2.0f, 4.0f, 0.5f, 3.0f},
        {kCDInterpolationSCurve, 0.0f, 1.0f, 0.5f, 0.5f},
        {kCDInterpolationSCurve, 0.0f, 1.0f, 0.25f, 0.15625f},
        {kCDInterpolationExponential, 0.0f, 1.0f, 0.0f, 0.0f},
        {kCDInterpolationExponential, 0.0f, 1.0f, 0.5f, 0.03025f},
        {kCDInterpolationExponential, 1.0f, 0.0f, 0.5f, 0.03125f},
        {kCDInterpolationExponential, 1.0f, 0.0f, 0.0f, 1.0f},
        {kCDInterpolationExponential, 0.4f, 0.4f, 0.3f, 0.4f},
        {kCDInterpolationLinear, 1.0f, 0.0f, 1.0f, 0.0f},
        {kCDInterpolationExponential, 0.0f, 1.0f, 1.0f, 1.0f},
        {kCDInterpolationSCurve, 0.0f, 1.0f, 3.0f, 1.0f},
        {kCDInterpolationLinear, 0.2f, 0.9f, std::nanf(""), 0.9f},
        {7, 0.2f, 0.9f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all cases share one test body.
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " t " << c.t);
        CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-6);
    }
}

// A fade driven by the game's own clock: a second-long fade-out of a music
// channel, ticked ten times by hand.
TEST(PropertyModifier, ChannelFadeFollowsItsCurveAndPausesAtTheEnd)
{
    // The same fade runs for each of the three curves and is checked against a separate
    // interpolator built with identical values.
    for (int type : {kCDInterpolationLinear, kCDInterpolationSCurve, kCDInterpolationExponential}) {
        SCOPED_TRACE(type);
        auto channel = std::make_shared<CDLongAudioSource>();
        channel->setVolume(1.0f);
        CDLongAudioSourceFader fader(channel, type, 1.0f, 0.0f);
        fader.setStopTargetWhenComplete(true);
        const CDFloatInterpolator curve(type, 1.0f, 0.0f);

        // Progress is read back from host::Clock::nowMicros() as seconds since start, so ten
        // advances of 0.1 s bring t to the fade's end at 1.
        host::ManualClock clock;
        const int64_t start = host::Clock::nowMicros();
        float previous = 1.0f;
        for (int tick = 1; tick <= 10; ++tick) {
            clock.advanceSeconds(0.1);
            const float t = static_cast<float>(host::Clock::nowMicros() - start) / 1e6f;
            fader.modify(t);
            // The last tick is left out of the curve check: at t = 1 the fader has completed, so
            // the volume must sit at the end value and the channel must be paused instead.
            if (tick < 10) {
                EXPECT_FLOAT_EQ(channel->volume(), curve.interpolate(t));
                EXPECT_FALSE(channel->paused());
            }
            // Holds on every tick including the last: no curve may raise the volume on this
            // fade-out.
            EXPECT_LE(channel->volume(), previous);
            previous = channel->volume();
        }
        EXPECT_FLOAT_EQ(channel->volume(), 0.0f);
        // With the stop flag, a channel fader pauses the channel at completion rather than leaving
        // it playing.
        EXPECT_TRUE(channel->paused());
    }
}

TEST(PropertyModifier, LinearFadeOfAChannelAtAQuarter)
{
    auto channel = std::make_shared<CDLongAudioSource>();
    CDLongAudioSourceFader fader(channel, kCDInterpolationLinear, 1.0f, 0.0f);
    // Linear from 1 to 0 at t = 0.25 gives 0.75.
    fader.modify(0.25f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.75f);
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.0f);
    // Without the stop flag the end value is written but the channel keeps running.
    EXPECT_FALSE(channel->paused()) << "not asked to stop";
    EXPECT_EQ(fader._allowableType(), typeid(CDLongAudioSource));
    // The count covers the test's own pointer plus what the fader keeps, so the channel lives at
    // least as long as the fader.
    EXPECT_EQ(channel.use_count(), 3) << "the fader holds its target";
}

TEST(PropertyModifier, ValuesAndTypeCanBeChangedBetweenRuns)
{
    auto channel = std::make_shared<CDLongAudioSource>();
    CDLongAudioSourceFader fader(channel, kCDInterpolationLinear, 0.0f, 1.0f);
    // The setters change the range for later modify() calls without rebuilding the fader.
    fader.setEndValue(0.5f);
    EXPECT_FLOAT_EQ(fader.endValue(), 0.5f);
    fader.setStartValue(0.1f);
    EXPECT_FLOAT_EQ(fader.startValue(), 0.1f);
    fader.modify(0.5f);
    // With start 0.1 and end 0.5, t = 0.5 gives 0.1 + 0.4 × 0.5 = 0.3.
    EXPECT_FLOAT_EQ(channel->volume(), 0.3f);
    fader.modify(2.0f);
    // Progress past 1 is clamped, so t = 2 lands on the end value 0.5.
    EXPECT_FLOAT_EQ(channel->volume(), 0.5f);
    fader.setInterpolationType(kCDInterpolationSCurve);
    EXPECT_EQ(fader.interpolationType(), kCDInterpolationSCurve);
    fader.modify(0.25f);
    // Switching the curve keeps the range: the S-curve at 0.25 covers 0.15625 of it.
    EXPECT_FLOAT_EQ(channel->volume(), 0.1f + 0.4f * 0.15625f);

    const float left = channel->volume();
    auto other = std::make_shared<CDLongAudioSource>();
    fader.setStopTargetWhenComplete(true);
    // init() re-targets and resets the fader: the stop flag set just before goes back to false and
    // the old channel is released.
    fader.init(other, kCDInterpolationLinear, 1.0f, 0.2f);
    EXPECT_FALSE(fader.stopTargetWhenComplete());
    EXPECT_EQ(channel.use_count(), 1) << "the old target is let go";
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(other->volume(), 0.2f);
    // The released channel keeps the volume it last received.
    EXPECT_FLOAT_EQ(channel->volume(), left);

    // The plain base takes any object and changes nothing.
    CDPropertyModifier plain(std::make_shared<int>(5), kCDInterpolationLinear, 0.0f, 1.0f);
    plain.setStopTargetWhenComplete(true);
    plain.modify(1.0f);
    EXPECT_EQ(*std::static_pointer_cast<int>(plain.target()), 5);
}

class VoiceModifiers : public ::testing::Test {
protected:
    // Each test gets a fresh engine with sound 0 loaded as one second of mono 16-bit tone: 22050
    // frames × 2 bytes = 44100 bytes at 22050 Hz. The kept voice loops so it is still playing
    // whenever it is checked.
    void SetUp() override
    {
        engine = CDSoundEngine::create();
        ASSERT_TRUE(engine->functioning());
        const std::vector<int16_t> pcm = soundfixtures::tone(22050, 1, 22050);
        ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), kCDFormatMono16, 44100, 22050));
        voice = engine->soundSourceForSound(0, 0);
        ASSERT_TRUE(voice);
        voice->setLooping(true);
        ASSERT_TRUE(voice->play());
    }
    std::shared_ptr<CDSoundEngine> engine;
    std::shared_ptr<CDSoundSource> voice;
};

TEST_F(VoiceModifiers, GainPanAndPitchFollowTheirModifiers)
{
    // Linear pan from −1 to 1 at 0.75 gives −1 + 2 × 0.75 = 0.5; pitch from 1 to 2 at 0.5 gives
    // 1.5.
    CDSoundSourcePanner panner(voice, kCDInterpolationLinear, -1.0f, 1.0f);
    panner.modify(0.75f);
    EXPECT_FLOAT_EQ(voice->pan(), 0.5f);
    CDSoundSourcePitchBender bender(voice, kCDInterpolationLinear, 1.0f, 2.0f);
    bender.modify(0.5f);
    EXPECT_FLOAT_EQ(voice->pitch(), 1.5f);
    EXPECT_TRUE(voice->isPlaying());

    CDSoundSourceFader fader(voice, kCDInterpolationLinear, 1.0f, 0.0f);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.25f);
    EXPECT_FLOAT_EQ(voice->gain(), 0.75f);
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(voice->gain(), 0.0f);
    // For a voice, completion with the stop flag stops it outright.
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(VoiceModifiers, EngineFaderEndsWithEverySoundStopped)
{
    // A second looping sound gives the engine fader more than one voice to stop.
    const uint32_t other = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    CDSoundEngineFader fader(engine, kCDInterpolationExponential, 1.0f, 0.0f);
    fader.setStopTargetWhenComplete(true);
    fader.modify(0.5f);
    // The exponential curve from 1 to 0 must read 0.03125 halfway, and voices play on until
    // completion.
    EXPECT_NEAR(engine->masterGain(), 0.03125f, 1e-6);
    EXPECT_TRUE(voice->isPlaying());
    fader.modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.0f);
    EXPECT_FALSE(voice->isPlaying());
    // The kept voice must stay stopped even after another sound is resumed.
    engine->resumeSound(other);
    EXPECT_FALSE(voice->isPlaying());
}

// Records what a group tells it.
class Member : public CDAudioInterruptProtocol {
public:
    // The log is borrowed, not owned, and must outlive the member; a member starts unmuted and
    // enabled.
    explicit Member(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override
    {
        m_mute = mute;
        m_log->push_back(m_name + (mute ? " muted" : " unmuted"));
    }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override
    {
        m_enabled = enabled;
        m_log->push_back(m_name + (enabled ? " enabled" : " disabled"));
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_mute = false;
    bool m_enabled = true;
};

TEST(AudioInterruptTargetGroup, MembersFollowTheGroupAndNewcomersTakeItsState)
{
    std::vector<std::string> log;
    auto a = std::make_shared<Member>(&log, "a");
    auto b = std::make_shared<Member>(&log, "b");
    CDAudioInterruptTargetGroup group;
    // Adding a member pushes the group's current state to it, hence "a unmuted" and "a enabled"
    // lead the log.
    group.addAudioInterruptTarget(a);
    group.setMute(true);
    // Setting the same mute twice reaches the member once: the log holds a single "a muted".
    group.setMute(true);
    group.addAudioInterruptTarget(b);
    EXPECT_TRUE(b->mute());
    group.setEnabled(false);
    // Removal goes by raw pointer; afterwards only b hears the group's unmute.
    group.removeAudioInterruptTarget(a.get());
    group.setMute(false);
    EXPECT_TRUE(a->mute()) << "removed members are left alone";
    EXPECT_EQ(log, (std::vector<std::string> {"a unmuted", "a enabled", "a muted", "b muted", "b enabled", "a disabled",
                                              "b disabled", "b unmuted"}));
    EXPECT_FALSE(group.mute());
    EXPECT_FALSE(group.enabled());
}

TEST(AudioInterruptTargetGroup, MutesRealAudioObjects)
{
    auto engine = CDSoundEngine::create();
    ASSERT_TRUE(engine->functioning());
    auto channel = std::make_shared<CDLongAudioSource>();
    CDAudioInterruptTargetGroup group;
    // State set before any member joins is applied to each one as it is added.
    group.setMute(true);
    group.addAudioInterruptTarget(engine);
    group.addAudioInterruptTarget(channel);
    EXPECT_TRUE(engine->mute());
    EXPECT_TRUE(channel->mute());
    group.setEnabled(false);
    EXPECT_FALSE(engine->enabled());
    EXPECT_FALSE(channel->enabled());
}

} // namespace
