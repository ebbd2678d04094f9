#pragma once

// The GL context of a benchmark program: a hidden 640 x 960 window on the offscreen video
// driver (Mesa's software renderer), with the GPU facts the engine reads gathered.

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "math/kmGL.h"
#include "math/kmMat4.h"
#include "host/Window.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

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

// The offscreen window with the director drawing on it: the game's 640 x 960 design size
// shown whole, the 2D projection. False, with the reason on standard error, when there is
// no context or surface.
inline bool openOffscreenDirector(host::Window& window)
{
    if (!openOffscreenWindow(window))
        return false;
    if (!cc::EAGLView::create(&window)) {
        std::fprintf(stderr, "no GL surface over the window\n");
        return false;
    }
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->setOpenGLView(cc::CCEGLView::sharedOpenGLView());
    cc::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
    director->setProjection(cc::kCCDirectorProjection2D);
    return true;
}

// A viewport of width x height pixels with the director's 2D projection: a unit is a
// pixel, (0, 0) the bottom-left one.
inline void load2DProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    cc::kmMat4 ortho;
    cc::kmMat4OrthographicProjection(&ortho, 0, float(width), 0, float(height), -1024, 1024);
    cc::kmGLMatrixMode(cc::KM_GL_PROJECTION);
    cc::kmGLLoadIdentity();
    cc::kmGLMultMatrix(&ortho);
    cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
    cc::kmGLLoadIdentity();
}

} // namespace bench
