#include "host/FrameDriver.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "host/Clock.h"
#include "host/Events.h"
#include "host/audio/MusicPlayer.h"

namespace host {

FrameDriver* FrameDriver::s_live = nullptr;
bool FrameDriver::s_quit = false;
uint64_t FrameDriver::s_starts = 0;

namespace {

// Video drivers without a window system cannot wake a wait on an event: SDL then waits
// in 1 ms polls, so the loop sleeps instead.
bool eventsCanWakeAWait()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS) || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace

int FrameDriver::intervalForSeconds(double seconds)
{
    double refreshes = seconds * kRefreshRate;
    if (!(refreshes >= 1.0))  // also NaN
        return 1;
    if (refreshes > 1'000'000.0)
        return 1'000'000;
    return static_cast<int>(refreshes);
}

FrameDriver::~FrameDriver() { invalidate(); }

void FrameDriver::start(Callback callback, int interval, bool firstAtOnce)
{
    if (s_live && s_live != this)
        s_live->invalidate();
    m_callback = std::move(callback);
    m_interval = interval < 1 ? 1 : interval;
    m_startMicros = Clock::nowMicros();
    m_lastRefresh = firstAtOnce ? -m_interval : 0;
    m_serial = ++s_starts;
    s_live = this;
}

void FrameDriver::invalidate()
{
    if (s_live == this)
        s_live = nullptr;
    m_callback = nullptr;
}

int64_t FrameDriver::refreshesSinceStart(int64_t now) const
{
    int64_t elapsed = now - m_startMicros;
    if (elapsed < 0)
        return -1;
    return elapsed * kRefreshRate / 1'000'000;
}

bool FrameDriver::fireIfDue()
{
    int64_t now = Clock::nowMicros();
    int64_t refresh = refreshesSinceStart(now);
    if (refresh < m_lastRefresh) {
        // The clock stepped back: count refreshes from here.
        m_startMicros = now;
        m_lastRefresh = refresh = 0;
    }
    if (refresh < m_lastRefresh + m_interval)
        return false;
    // Missed refreshes are skipped, as a display link does: one call, then the
    // next one a whole interval later.
    m_lastRefresh = refresh;
    // The callback may replace or destroy this driver; it runs from a copy.
    Callback callback = m_callback;
    if (callback)
        callback();
    return true;
}

bool FrameDriver::pumpOnce(Events* events)
{
    if (events)
        events->pump();
    // Music streams on the main thread: keep its buffers fed on every turn, also
    // while the director is paused or stopped.
    MusicPlayer::updateAll();
    FrameDriver* driver = s_live;
    return driver ? driver->fireIfDue() : false;
}

int64_t FrameDriver::microsUntilDue()
{
    FrameDriver* driver = s_live;
    if (!driver)
        return -1;
    int64_t now = Clock::nowMicros();
    int64_t due = driver->m_lastRefresh + driver->m_interval;
    // First microsecond at which refreshesSinceStart reaches `due`.
    int64_t dueMicros = driver->m_startMicros + (due * 1'000'000 + kRefreshRate - 1) / kRefreshRate;
    return dueMicros > now ? dueMicros - now : 0;
}

void FrameDriver::run(Events* events)
{
    s_quit = false;
    auto quitting = [events] { return s_quit || (events && events->quitRequested()); };
    const bool eventWait = eventsCanWakeAWait();
    while (!quitting()) {
        if (events)
            events->pump();
        // No frame once quit was asked for in the events.
        if (quitting())
            break;
        MusicPlayer::updateAll();
        if (FrameDriver* driver = s_live)
            driver->fireIfDue();
        if (quitting())
            break;
        int64_t wait = microsUntilDue();
        if (wait == 0)
            continue;
        // Sleep until the next refresh is due; streaming music wants feeding at least
        // every 50 ms, and with no driver the loop still looks at the events now and then.
        const int64_t longest = MusicPlayer::anyPlaying() ? 50'000 : 250'000;
        if (wait < 0 || wait > longest)
            wait = longest;
        const int waitMs = static_cast<int>((wait + 999) / 1000);
        if (eventWait)
            SDL_WaitEventTimeout(nullptr, waitMs);  // an event ends the wait early
        else
            SDL_Delay(static_cast<Uint32>(waitMs));
    }
}

} // namespace host
