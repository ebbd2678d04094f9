#pragma once

#include <cstdint>
#include <functional>

namespace host {

class Events;

// The display-link stand-in: calls its callback every `interval` refreshes of a
// 60 Hz display. At most one driver is live; starting one invalidates the one
// that was live before. Without vsync (headless) the refreshes are counted on
// host::Clock, so tests move time by hand and pump turns with pumpOnce().
class FrameDriver {
public:
    using Callback = std::function<void()>;

    static constexpr int kRefreshRate = 60;

    // The integer part of 60 × seconds. A driver cannot fire more often than the
    // display refreshes, so anything below one refresh gives 1.
    static int intervalForSeconds(double seconds);

    FrameDriver() = default;
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // Makes this the live driver, counting refreshes from now; the first call
    // comes `interval` refreshes later, or at the next turn with firstAtOnce (a
    // program's first frame should not wait for a refresh). An interval below 1
    // counts as 1.
    void start(Callback callback, int interval, bool firstAtOnce = false);
    // Stops firing; the driver is no longer live.
    void invalidate();
    bool isLive() const { return s_live == this; }
    int interval() const { return m_interval; }
    // Which start of any driver this one's current run is: every later start, of this
    // or another driver, has a larger number. Identifies a run without its address.
    uint64_t serial() const { return m_serial; }

    static FrameDriver* live() { return s_live; }

    // One turn of the run loop, without waiting: pumps the events (when given),
    // feeds the streaming music, then calls the live driver if its refresh has
    // come. True when it fired.
    static bool pumpOnce(Events* events);
    // Turns until quit is asked (by the events or requestQuit), sleeping until the
    // next refresh is due in between (at most 50 ms while music streams).
    static void run(Events* events);
    static void requestQuit() { s_quit = true; }
    // Microseconds until the live driver's next refresh is due (0 when due now,
    // -1 when no driver is live).
    static int64_t microsUntilDue();

private:
    int64_t refreshesSinceStart(int64_t now) const;
    bool fireIfDue();

    static FrameDriver* s_live;
    static bool s_quit;
    static uint64_t s_starts;

    Callback m_callback;
    int m_interval = 1;
    int64_t m_startMicros = 0;
    int64_t m_lastRefresh = 0;  // refresh count of the last call, from the start
    uint64_t m_serial = 0;
};

} // namespace host
