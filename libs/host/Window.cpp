#include "host/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "host/LoadedLibraries.h"
#include "host/WindowSystemWatch.h"

namespace host {

namespace {

// The usable area of the display the window opens on (without panels and docks), less the
// frame a window manager draws around the window when it tells; x and y are where the
// window's inside goes for the framed window to start the area.
bool usableArea(SDL_Window* window, SDL_Rect& area)
{
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        area.x += left;
        area.y += top;
        area.w -= left + right;
        area.h -= top + bottom;
    }
    return area.w > 0 && area.h > 0;
}

} // namespace

void Window::fitSize(int designWidth, int designHeight, int areaWidth, int areaHeight, int& width, int& height)
{
    const double scale = std::min(double(areaWidth) / designWidth, double(areaHeight) / designHeight);
    width = std::max(1, int(std::floor(designWidth * scale + 1e-6)));
    height = std::max(1, int(std::floor(designHeight * scale + 1e-6)));
}

Window::~Window() { destroy(); }

bool Window::create(const Options& options)
{
    destroy();
    // Before SDL's connection and the window's first request: a window taken away from
    // outside as it is made ends the program as a close, never through Xlib's own exit.
    WindowSystemWatch::prepare();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("SDL video: ") + SDL_GetError();
        WindowSystemWatch::unwatch();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int width = options.width;
    int height = options.height;
    SDL_Rect area{};
    if (options.fitToDisplay && usableArea(nullptr, area))
        fitSize(options.width, options.height, area.w, area.h, width, height);

    // Made hidden: SDL's own showing waits for the X server's word for ever, where a window
    // manager never shows the window, and no quit ends that wait.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!m_window) {
        m_error = std::string("window: ") + SDL_GetError();
        destroy();
        return false;
    }
    WindowSystemWatch::watch(m_window);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_error = std::string("GL context: ") + SDL_GetError();
        destroy();
        return false;
    }
    if (!makeCurrent())
        return false;
    if (options.hidden)
        return true;
    if (!WindowSystemWatch::show())
        SDL_ShowWindow(m_window);
    // Once the window manager has framed the window, its frame counts against the area too,
    // and the framed window is centred in it; SDL hears of the frame among the window's events.
    if (options.fitToDisplay) {
        SDL_PumpEvents();
        if (usableArea(m_window, area)) {
            int fittedWidth = width, fittedHeight = height;
            fitSize(options.width, options.height, area.w, area.h, fittedWidth, fittedHeight);
            if (fittedWidth < width || fittedHeight < height)
                SDL_SetWindowSize(m_window, fittedWidth, fittedHeight);
            SDL_GetWindowSize(m_window, &width, &height);
            const int x = area.x + (area.w - width) / 2, y = area.y + (area.h - height) / 2;
            int shownX = 0, shownY = 0;
            SDL_GetWindowPosition(m_window, &shownX, &shownY);
            if (shownX != x || shownY != y)
                SDL_SetWindowPosition(m_window, x, y);
        }
    }
    return true;
}

void Window::destroy()
{
    // The last GL window unloads the GL driver; what the driver keeps for itself must stay
    // where a leak check finds it, in a library still mapped.
    if (m_window)
        LoadedLibraries::keepUntilExit();
    if (m_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Until it is gone (or was never made), a window taken away from outside is its loss.
    WindowSystemWatch::unwatch();
}

bool Window::makeCurrent()
{
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0) {
        m_error = std::string("make current: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Window::swap()
{
    if (m_window)
        SDL_GL_SwapWindow(m_window);
}

void Window::drawableSize(int& width, int& height) const
{
    width = height = 0;
    if (m_window)
        SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void Window::setTitle(const std::string& title)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, title.c_str());
}

void Window::setSize(int width, int height)
{
    if (m_window && width > 0 && height > 0)
        SDL_SetWindowSize(m_window, width, height);
}

void Window::hide()
{
    // On X, SDL waits for the server's word that the window is off the screen, for ever
    // where it never comes: the window is withdrawn without waiting. SDL still takes it for
    // shown.
    if (m_window && !WindowSystemWatch::withdraw())
        SDL_HideWindow(m_window);
}

} // namespace host
