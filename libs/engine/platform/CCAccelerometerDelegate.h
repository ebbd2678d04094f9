#pragma once

namespace cc {

// One accelerometer sample, x and y already turned to follow the interface orientation.
struct CCAcceleration {
    double x;
    double y;
    double z;
    double timestamp;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() {}
    // The same record is passed with every sample: a receiver that keeps values copies them.
    virtual void didAccelerate(CCAcceleration* accelerationValue) { (void)accelerationValue; }
};

} // namespace cc
