/*
 * Fills the engine's time value from the host clock's microseconds, split into whole seconds and
 * the remainder; a null pointer is ignored.
 */
#include "platform/CCTime.h"

#include "host/Clock.h"

namespace cc {

int CCTime::gettimeofdayEngine(cc_timeval* tv, void*)
{
    if (tv) {
        int64_t now = host::Clock::nowMicros();
        tv->tv_sec = static_cast<int32_t>(now / 1'000'000);
        tv->tv_usec = static_cast<int32_t>(now % 1'000'000);
    }
    return 0;
}

} // namespace cc
