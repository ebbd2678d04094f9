#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "host/Clock.h"

namespace cc {

// The share of a frame one resumable piece of work may take. Work runs in chunks and
// stops at the first chunk boundary after the deadline on the host clock, so a call
// overruns by at most one chunk and always makes progress. An unlimited slice does
// everything in one go, in chunks as large as the work.
class CCWorkSlice {
public:
    static CCWorkSlice unlimited() { return CCWorkSlice(std::numeric_limits<int64_t>::max()); }
    // A slice of the given microseconds from now.
    static CCWorkSlice forMicros(int64_t micros) { return CCWorkSlice(host::Clock::nowMicros() + micros); }

    bool isUnlimited() const { return m_deadline == std::numeric_limits<int64_t>::max(); }
    bool spent() const { return !isUnlimited() && host::Clock::nowMicros() >= m_deadline; }
    // The bytes one chunk may handle: `chunk`, or everything when unlimited.
    size_t chunkBytes(size_t chunk) const { return isUnlimited() ? std::numeric_limits<size_t>::max() : chunk; }

private:
    explicit CCWorkSlice(int64_t deadline) : m_deadline(deadline) {}

    int64_t m_deadline;
};

} // namespace cc
