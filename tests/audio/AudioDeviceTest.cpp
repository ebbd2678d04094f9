#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "host/audio/AudioDevice.h"

namespace {

// A machine without a sound device: one line says so, and the device is not asked for
// again by the effects or the music.
TEST(AudioDevice, AMissingDeviceIsToldOnceAndNotAskedForAgain)
{
    int asked = 0;
    host::AudioDevice::setOpenerForTest([&asked]() -> ALCdevice* {
        ++asked;
        return nullptr;
    });
    testsupport::LogCapture log;
    EXPECT_EQ(host::AudioDevice::acquire(), nullptr);
    EXPECT_EQ(host::AudioDevice::acquire(), nullptr);
    EXPECT_TRUE(host::AudioDevice::missing());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.text, "Audio: no sound device; the game plays without sound\n");

    // The system's default device (the test environment's silent one) opens again.
    host::AudioDevice::setOpenerForTest(nullptr);
    EXPECT_FALSE(host::AudioDevice::missing());
    ALCdevice* device = host::AudioDevice::acquire();
    ASSERT_NE(device, nullptr);
    host::AudioDevice::release(device);
}

// The effects and the music hold the one device: it is opened by the first and closed with
// the last, and opened anew by a later user.
TEST(AudioDevice, UsersShareOneDeviceOpenedByTheFirstAndClosedWithTheLast)
{
    int opened = 0;
    host::AudioDevice::setOpenerForTest([&opened]() -> ALCdevice* {
        ++opened;
        return alcOpenDevice(nullptr);
    });
    ALCdevice* effects = host::AudioDevice::acquire();
    ASSERT_NE(effects, nullptr);
    ALCdevice* music = host::AudioDevice::acquire();
    EXPECT_EQ(music, effects);
    EXPECT_EQ(opened, 1);
    // Two contexts on it, as the effects and the music keep.
    ALCcontext* first = alcCreateContext(effects, nullptr);
    ALCcontext* second = alcCreateContext(music, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    alcDestroyContext(second);
    alcDestroyContext(first);
    host::AudioDevice::release(music);
    host::AudioDevice::release(effects);
    host::AudioDevice::release(effects);  // one release too many changes nothing
    ALCdevice* again = host::AudioDevice::acquire();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(opened, 2);
    host::AudioDevice::release(again);
    host::AudioDevice::setOpenerForTest(nullptr);
}

} // namespace
