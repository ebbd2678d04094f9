/*
 * Holds the accelerometer's process-wide state in file-level statics: one receiver, the requested
 * interval and the interface orientation. feed hands each sample to the receiver when one is set.
 */
#include "host/Accelerometer.h"

#include <utility>

namespace host {

namespace {

// A function-local static, built on first use.
Accelerometer::Receiver& receiver() {
    static Accelerometer::Receiver r;
    return r;
}

// Stored only; nothing here reads it to pace samples.
double s_updateInterval = 0.0;
InterfaceOrientation s_orientation = InterfaceOrientation::Portrait;

} // namespace

void Accelerometer::setReceiver(Receiver r) {
    receiver() = std::move(r);
}

bool Accelerometer::hasReceiver() {
    return static_cast<bool>(receiver());
}

void Accelerometer::setUpdateInterval(double seconds) {
    s_updateInterval = seconds;
}

double Accelerometer::updateInterval() {
    return s_updateInterval;
}

void Accelerometer::setInterfaceOrientation(InterfaceOrientation orientation) {
    s_orientation = orientation;
}

InterfaceOrientation Accelerometer::interfaceOrientation() {
    return s_orientation;
}

void Accelerometer::feed(const AccelerationSample& sample) {
    // A copy, so the receiver may replace or clear itself while it runs.
    Receiver r = receiver();
    // An empty receiver drops the sample.
    if (r) {
        r(sample);
    }
}

} // namespace host
