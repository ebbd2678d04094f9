#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "host/audio/AudioDevice.h"

namespace {

// A machine without a sound device: one line says so, and the device is not asked for
// again.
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

// Users hold the one device: it is opened by the first and closed with the last, and
// opened anew by a later user.
TEST(AudioDevice, UsersShareOneDeviceOpenedByTheFirstAndClosedWithTheLast)
{
    int opened = 0;
    host::AudioDevice::setOpenerForTest([&opened]() -> ALCdevice* {
        ++opened;
        return alcOpenDevice(nullptr);
    });
    ALCdevice* effects = host::AudioDevice::acquire();
    ASSERT_NE(effects, nullptr);
    ALCdevice* second = host::AudioDevice::acquire();
    EXPECT_EQ(second, effects);
    EXPECT_EQ(opened, 1);
    // Each user keeps a context of its own on it.
    ALCcontext* first = alcCreateContext(effects, nullptr);
    ALCcontext* other = alcCreateContext(second, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(other, nullptr);
    alcDestroyContext(other);
    alcDestroyContext(first);
    host::AudioDevice::release(second);
    host::AudioDevice::release(effects);
    host::AudioDevice::release(effects);  // one release too many changes nothing
    ALCdevice* again = host::AudioDevice::acquire();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(opened, 2);
    host::AudioDevice::release(again);
    host::AudioDevice::setOpenerForTest(nullptr);
}

} // namespace
