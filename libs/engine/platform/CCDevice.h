#pragma once

namespace cc {

class CCDevice {
public:
    // Screen density in dots per inch: a fixed setting when there is one, else the
    // display's (or the idiom's when the display does not say), worked out once and kept.
    static int getDPI();
};

} // namespace cc
