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
    EXPECT_EQ(host::AudioDevice::open(), nullptr);
    EXPECT_EQ(host::AudioDevice::open(), nullptr);
    EXPECT_TRUE(host::AudioDevice::missing());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.text, "Audio: no sound device; the game plays without sound\n");

    // The system's default device (the test environment's silent one) opens again.
    host::AudioDevice::setOpenerForTest(nullptr);
    EXPECT_FALSE(host::AudioDevice::missing());
    ALCdevice* device = host::AudioDevice::open();
    ASSERT_NE(device, nullptr);
    alcCloseDevice(device);
}

} // namespace
