#pragma once

#include <cstdint>
#include <functional>

namespace host {

// The wall clock, in microseconds since the epoch. Tests replace its source so
// that time only moves when they say so.
class Clock {
public:
    using Source = std::function<int64_t()>;

    static int64_t nowMicros();
    // An empty source restores the system clock.
    static void setSource(Source source);
};

// A clock source moved by hand; installs itself for its lifetime.
class ManualClock {
public:
    explicit ManualClock(int64_t startMicros = 1'000'000'000'000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advanceMicros(int64_t micros) { m_now += micros; }
    void advanceSeconds(double seconds) { m_now += static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5)); }
    void set(int64_t micros) { m_now = micros; }
    int64_t now() const { return m_now; }
    // Moves the clock on by `micros` after each reading (0 to stop), for work that
    // watches the time pass as it goes.
    void advanceOnEachReading(int64_t micros) { m_step = micros; }

private:
    int64_t m_now;
    int64_t m_step = 0;
};

} // namespace host
