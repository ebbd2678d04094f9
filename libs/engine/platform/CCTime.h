#pragma once

#include <cstdint>

namespace cc {

struct cc_timeval {
    int32_t tv_sec;
    int32_t tv_usec;
};

class CCTime {
public:
    // Fills tv with the wall-clock time (the host clock, which tests drive by hand);
    // tz is ignored. Always returns 0.
    static int gettimeofdayEngine(cc_timeval* tv, void* tz);
};

} // namespace cc
