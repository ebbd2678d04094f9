#pragma once

namespace cc {

// The four kinds of touch event, shared by the touch dispatcher and the script slot.
enum {
    CCTOUCHBEGAN,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,
    ccTouchMax,
};

} // namespace cc
