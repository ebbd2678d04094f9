#pragma once

namespace cc {

class CCDevice {
public:
    // Screen density in dots per inch, worked out on the first call and kept.
    static int getDPI();
};

} // namespace cc
