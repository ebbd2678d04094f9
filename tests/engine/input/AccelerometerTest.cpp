/*
 * Checks that samples fed to the host accelerometer reach the CCAccelerometer's delegate, rotated
 * for the interface orientation. Also checks that the delegate and interval settings reach the
 * host. Recorder keeps a copy of each sample and the pointer it arrived in. TearDown clears the
 * delegate and restores portrait, so each test starts from the same host state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Accelerometer.h"
#include "platform/CCAccelerometer.h"

using namespace cc;

namespace {

class Recorder : public CCAccelerometerDelegate {
public:
    // Copies the sample as well as keeping the pointer, because one record is reused for every
    // sample.
    void didAccelerate(CCAcceleration* a) override {
        samples.push_back(*a);
        records.push_back(a);
    }
    std::vector<CCAcceleration> samples;
    std::vector<const CCAcceleration*> records;
};

class AccelerometerTest : public ::testing::Test {
protected:
    void TearDown() override {
        accelerometer.setDelegate(NULL);
        host::Accelerometer::setInterfaceOrientation(host::InterfaceOrientation::Portrait);
    }
    static void feed(double x, double y, double z, double t) { host::Accelerometer::feed({x, y, z, t}); }

    CCAccelerometer accelerometer;
};

TEST_F(AccelerometerTest, SamplesFollowTheInterfaceOrientation) {
    struct Case {
        host::InterfaceOrientation orientation;
        double x, y;
    };
    // The feed is (0.1, -0.9). Portrait keeps it; landscape right gives (-y, x) = (0.9, 0.1);
    // landscape left gives (y, -x) = (-0.9, -0.1); upside down gives (-x, -y) = (-0.1, 0.9).
    const Case cases[] = {
        {host::InterfaceOrientation::Portrait, 0.1, -0.9},
        {host::InterfaceOrientation::LandscapeRight, 0.9, 0.1},
        {host::InterfaceOrientation::LandscapeLeft, -0.9, -0.1},
        {host::InterfaceOrientation::PortraitUpsideDown, -0.1, 0.9},
    };
    Recorder recorder;
    accelerometer.setDelegate(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        host::Accelerometer::setInterfaceOrientation(c.orientation);
        recorder.samples.clear();
        feed(0.1, -0.9, 0.2, 12.5);
        ASSERT_EQ(recorder.samples.size(), 1u);
        EXPECT_DOUBLE_EQ(recorder.samples[0].x, c.x);
        EXPECT_DOUBLE_EQ(recorder.samples[0].y, c.y);
        EXPECT_DOUBLE_EQ(recorder.samples[0].z, 0.2);
        EXPECT_DOUBLE_EQ(recorder.samples[0].timestamp, 12.5);
    }
    // One record is reused for every sample.
    ASSERT_EQ(recorder.records.size(), 4u);
    EXPECT_EQ(recorder.records[0], recorder.records[3]);
}

TEST_F(AccelerometerTest, OneDelegateAtATimeAndNullStopsTheSource) {
    Recorder first, second;
    accelerometer.setDelegate(&first);
    feed(1, 2, 3, 1);
    // Setting a second delegate replaces the first, which gets no further samples.
    accelerometer.setDelegate(&second);
    feed(4, 5, 6, 2);
    EXPECT_EQ(first.samples.size(), 1u);
    ASSERT_EQ(second.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(second.samples[0].x, 4);
    EXPECT_EQ(AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate(), &second);

    // A null delegate detaches the host receiver, so the next sample reaches no one.
    accelerometer.setDelegate(NULL);
    EXPECT_FALSE(host::Accelerometer::hasReceiver());
    feed(7, 8, 9, 3);
    EXPECT_EQ(second.samples.size(), 1u);
}

TEST_F(AccelerometerTest, IntervalReachesThePlatform) {
    // 0.25 is exact as a float and as a double, so the host sees exactly 0.25.
    accelerometer.setAccelerometerInterval(0.25f);
    EXPECT_DOUBLE_EQ(host::Accelerometer::updateInterval(), 0.25);
}

} // namespace
