/*
 * Sends the game's random calls to an installed test Source when one is set, and otherwise to the
 * C library; wall time always comes from the host clock.
 */
#include "Helper/QuvRandom.h"

#include <cstdlib>

#include "host/Clock.h"

namespace {

// Not owned; every call reads it afresh, so a new source takes effect from the next call.
QuvRandom::Source* s_Source = nullptr;

} // namespace

int QuvRandom::rand()
{
    return s_Source ? s_Source->rand() : std::rand();
}

long QuvRandom::random()
{
    return s_Source ? s_Source->random() : ::random();
}

void QuvRandom::srand(unsigned int seed)
{
    if (s_Source)
        s_Source->srand(seed);
    else
        std::srand(seed);
}

time_t QuvRandom::time()
{
    // Whole seconds; the microsecond remainder is dropped.
    return static_cast<time_t>(host::Clock::nowMicros() / 1000000);
}

void QuvRandom::setSource(Source* source)
{
    s_Source = source;
}
