/*
 * Routes the platform's accelerometer samples to the game's delegate. CCAccelerometer passes every
 * call to one dispatcher, made on first use, which registers as the host accelerometer's receiver
 * only while a delegate is set. Each sample is copied into one reused CCAcceleration record. Its x
 * and y are turned to the interface orientation, and the record is handed to the delegate.
 */
#include "platform/CCAccelerometer.h"

#include "host/Accelerometer.h"

namespace cc {

namespace {

// Made by the first call of sharedAccelerometerDispather and cleared by the destructor, so a later
// call builds a fresh dispatcher.
AccelerometerDispatcher* s_pSharedDispatcher = NULL;

} // namespace

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* delegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

CCAccelerometerDelegate* CCAccelerometer::getDelegate() const {
    return AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate();
}

void CCAccelerometer::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!s_pSharedDispatcher) {
        s_pSharedDispatcher = new AccelerometerDispatcher();
    }
    return s_pSharedDispatcher;
}

AccelerometerDispatcher::AccelerometerDispatcher()
    : m_pDelegate(NULL), m_pAcceleration(new CCAcceleration{0.0, 0.0, 0.0, 0.0}) {}

AccelerometerDispatcher::~AccelerometerDispatcher() {
    // Only the shared instance unhooks the host receiver. That receiver's lambda captures this
    // pointer, so it must not outlive the object.
    if (s_pSharedDispatcher == this) {
        s_pSharedDispatcher = NULL;
        host::Accelerometer::setReceiver(nullptr);
    }
    m_pDelegate = NULL;
    delete m_pAcceleration;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate) {
    m_pDelegate = delegate;
    if (delegate) {
        host::Accelerometer::setReceiver([this](const host::AccelerationSample& sample) { didAccelerate(sample); });
    } else {
        host::Accelerometer::setReceiver(nullptr);
    }
}

void AccelerometerDispatcher::setAccelerometerInterval(float interval) {
    host::Accelerometer::setUpdateInterval(interval);
}

void AccelerometerDispatcher::didAccelerate(const host::AccelerationSample& sample) {
    if (!m_pDelegate) {
        return;
    }
    m_pAcceleration->x = sample.x;
    m_pAcceleration->y = sample.y;
    m_pAcceleration->z = sample.z;
    m_pAcceleration->timestamp = sample.timestamp;

    // x and y are saved first because the rotating cases overwrite both fields. For example,
    // LandscapeRight with x0 = 0.2 and y0 = 0.5 gives x = -0.5 and y = 0.2.
    const double x0 = m_pAcceleration->x;
    const double y0 = m_pAcceleration->y;
    switch (host::Accelerometer::interfaceOrientation()) {
    case host::InterfaceOrientation::LandscapeRight:
        m_pAcceleration->x = -y0;
        m_pAcceleration->y = x0;
        break;
    case host::InterfaceOrientation::LandscapeLeft:
        m_pAcceleration->x = y0;
        m_pAcceleration->y = -x0;
        break;
    case host::InterfaceOrientation::PortraitUpsideDown:
        // A half turn reverses both axes; it never swaps them.
        m_pAcceleration->x = -x0;
        m_pAcceleration->y = -y0;
        break;
    case host::InterfaceOrientation::Portrait:
        break;
    }
    m_pDelegate->didAccelerate(m_pAcceleration);
}

} // namespace cc
