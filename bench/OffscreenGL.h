#pragma once

// The GL context of a benchmark program: a hidden 640 x 960 window on the offscreen video
// driver (Mesa's software renderer), with the GPU facts the engine reads gathered.

#include <cstdio>
#include <cstdlib>

#include "CCConfiguration.h"
#include "host/Window.h"

namespace bench {

// False, with the reason on standard error, when no context can be had.
inline bool openOffscreenWindow(host::Window& window)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::Window::Options options;
    options.hidden = true;
    if (!window.create(options)) {
        std::fprintf(stderr, "no GL context: %s\n", window.error().c_str());
        return false;
    }
    cc::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    return true;
}

} // namespace bench
