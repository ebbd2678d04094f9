#pragma once

#include <functional>

namespace host {

// One reading in g along the device axes, and when it was taken (seconds).
struct AccelerationSample {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// The orientation the user interface is shown in; the numbers are the platform's.
enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// The desktop has no motion sensor: samples enter through feed(), called by tests or
// the window layer. Main thread only.
class Accelerometer {
public:
    using Receiver = std::function<void(const AccelerationSample&)>;

    // An empty receiver stops delivery at the source.
    static void setReceiver(Receiver receiver);
    static bool hasReceiver();

    // Seconds between samples that the receiver asked for; the feed only keeps it.
    static void setUpdateInterval(double seconds);
    static double updateInterval();

    // Portrait unless told otherwise.
    static void setInterfaceOrientation(InterfaceOrientation orientation);
    static InterfaceOrientation interfaceOrientation();

    // Hands the sample to the receiver; without one it is dropped.
    static void feed(const AccelerationSample& sample);
};

} // namespace host
