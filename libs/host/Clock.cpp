/*
 * Every wall-clock reading comes from an installed source when one is set, otherwise from
 * gettimeofday. ManualClock installs a lambda over its own counter and clears it when destroyed.
 */
#include "host/Clock.h"

#include <sys/time.h>

namespace host {
namespace {
Clock::Source g_source;
}

int64_t Clock::nowMicros()
{
    if (g_source)
        return g_source();
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_usec;
}

void Clock::setSource(Source source) { g_source = std::move(source); }

ManualClock::ManualClock(int64_t startMicros) : m_now(startMicros)
{
    Clock::setSource([this] {
        // The value is returned before the step is added: with a step of 5 starting at T, the
        // readings are T, T+5, T+10.
        const int64_t now = m_now;
        m_now += m_step;
        return now;
    });
}

ManualClock::~ManualClock() { Clock::setSource(nullptr); }

} // namespace host
