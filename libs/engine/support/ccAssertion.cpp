/*
 * Reports a failed assertion on standard error, flushes it so the line is not lost, then aborts.
 */
#include "support/ccAssertion.h"

#include <cstdio>
#include <cstdlib>

namespace cc {

void ccFailAssertion(const char* expression, const char* where)
{
    std::fprintf(stderr, "Assertion failed: (%s), in %s\n", expression, where);
    std::fflush(stderr);
    std::abort();
}

} // namespace cc
