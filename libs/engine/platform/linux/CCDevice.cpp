#include "platform/CCDevice.h"

#include "host/Device.h"

namespace cc {

int CCDevice::getDPI()
{
    static int dpi = -1;
    if (dpi == -1) {
        // A desktop screen is drawn at one pixel per point.
        const float scale = 1.0f;
        const float base = host::Device::idiom() == host::Device::Idiom::Pad ? 132.0f : 163.0f;
        dpi = static_cast<int>(scale * base);
    }
    return dpi;
}

} // namespace cc
