#include "platform/CCDevice.h"

#include "host/Device.h"

namespace cc {

int CCDevice::getDPI()
{
    // A density fixed by a setting always wins (tests fix it).
    if (const int fixed = host::Device::fixedDisplayDPI())
        return fixed;
    static int dpi = -1;
    if (dpi == -1) {
        dpi = host::Device::displayDPI();
        if (dpi <= 0) {
            // Unknown to the window system: the phone's or tablet's density at one
            // pixel per point.
            dpi = host::Device::idiom() == host::Device::Idiom::Pad ? 132 : 163;
        }
    }
    return dpi;
}

} // namespace cc
