#pragma once

#include "platform/CCAccelerometerDelegate.h"

namespace host {
struct AccelerationSample;
}

namespace cc {

// The director's accelerometer: hands samples to one delegate at a time.
class CCAccelerometer {
public:
    // Replaces any previous delegate; null stops delivery at the source.
    void setDelegate(CCAccelerometerDelegate* delegate);
    // The delegate that receives the samples now, or null.
    CCAccelerometerDelegate* getDelegate() const;
    void setAccelerometerInterval(float interval);
};

// Receives the platform's samples and passes them on, turned to the interface
// orientation, to the delegate. One shared instance, made on first use.
class AccelerometerDispatcher {
public:
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    ~AccelerometerDispatcher();

    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    void addDelegate(CCAccelerometerDelegate* delegate);
    void setAccelerometerInterval(float interval);
    void didAccelerate(const host::AccelerationSample& sample);

private:
    AccelerometerDispatcher();
    AccelerometerDispatcher(const AccelerometerDispatcher&) = delete;
    AccelerometerDispatcher& operator=(const AccelerometerDispatcher&) = delete;

    CCAccelerometerDelegate* m_pDelegate;
    CCAcceleration* m_pAcceleration;
};

} // namespace cc
