#include "host/Window.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/LoadedLibraries.h"
#include "host/Log.h"
#include "host/WindowSystemWatch.h"
#include "host/XDisplayKeeper.h"

namespace host {

namespace {

// How long an X display may take to answer a new connection.
constexpr std::chrono::milliseconds kAnswerLimit{5000};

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

// What SDL_VIDEODRIVER asks for, set or hinted: empty when SDL may choose.
std::string driverAsked()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked ? asked : "";
}

// Whether the list of drivers (SDL_VIDEODRIVER's form: names split by commas) names the driver.
bool namesDriver(const std::string& list, const char* driver)
{
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (strncasecmp(list.c_str() + start, driver, end - start) == 0 && std::strlen(driver) == end - start)
            return true;
        start = end + 1;
    }
    return false;
}

bool absolutePath(const char* path) { return path && path[0] == '/'; }

// Whether the Wayland library could reach a display at all: it needs a socket handed over, an
// absolute WAYLAND_DISPLAY, or an absolute XDG_RUNTIME_DIR to find one in.
bool waylandReachable()
{
    const char* socket = std::getenv("WAYLAND_SOCKET");
    return (socket && *socket) || absolutePath(std::getenv("WAYLAND_DISPLAY")) ||
           absolutePath(std::getenv("XDG_RUNTIME_DIR"));
}

// SDL's video drivers, in SDL's order, without the one named, as SDL_VIDEODRIVER lists them.
std::string driversBut(const char* left)
{
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver && strcasecmp(driver, left) != 0)
            list += (list.empty() ? "" : ",") + std::string(driver);
    }
    return list;
}

constexpr const char* kOffscreen = "set SDL_VIDEODRIVER=offscreen to run without a window";

std::string xDisplayNamed()
{
    const char* x = std::getenv("DISPLAY");
    return "X display \"" + std::string(x ? x : "") + "\"";
}

// Why no window can be shown: the display tried, or that none is set, and what to set. The X
// display opened is told as such, with what SDL found on it, unless SDL could not open it
// itself ("x11 not available").
std::string noDisplay(const char* driverError, bool xOpened)
{
    const std::string error = driverError && *driverError ? " (" + std::string(driverError) + ")" : "";
    if (xOpened && error.find(" not available") == std::string::npos) {
        if (error == " (No available displays)")
            return xDisplayNamed() + " has no output switched on" + error +
                   "; switch one on (xrandr --output NAME --auto), or " + kOffscreen;
        return xDisplayNamed() + " opened, but no window can be shown on it" + error + "; set DISPLAY to another X server, or " +
               kOffscreen;
    }
    const std::string asked = driverAsked();
    if (!asked.empty() && !namesDriver(asked, "x11"))
        return "SDL_VIDEODRIVER=" + asked + " cannot start" + error + "; run it where that driver has a display, or " +
               kOffscreen;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string line = x && *x ? "cannot open " + xDisplayNamed() : std::string("DISPLAY is not set");
    if (wayland && *wayland)
        line += ", nor Wayland display \"" + std::string(wayland) + "\"";
    return line + error + "; run it in a desktop session, set DISPLAY to a running X server, or " + kOffscreen;
}

// An X display that took the connection and never answered.
std::string silentDisplay(std::chrono::milliseconds limit)
{
    return xDisplayNamed() + " does not answer (no word from it within " + std::to_string(limit.count() / 1000) +
           " s of connecting); check that its X server runs and is not stopped, and that a forwarded connection to it "
           "(ssh -X) still works, or " + kOffscreen;
}

// SDL's reason for a window it could not make, in words a player can act on where SDL's are
// not.
std::string windowError()
{
    const std::string error = SDL_GetError();
    if (error == "GLX is not supported")
        return xDisplayNamed() + " has no OpenGL extension (GLX), which the GL driver draws "
               "through; run it on an X server with GLX, or " + kOffscreen;
    return error;
}

// The display name of the first screen of the display named ("host:1.2" gives "host:1.0").
std::string firstScreen(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    return display.substr(0, dot) + ".0";
}

// The X server's refusal of the window's first frame, with what caused it where it is known:
// the GL driver draws on a screen other than the first only at the first screen's depth.
std::string firstFrameRefused(const std::string& refused)
{
    int screen = 0, depth = 0, firstDepth = 0;
    if (!WindowSystemWatch::screenDepths(screen, depth, firstDepth) || screen == 0 || depth == firstDepth)
        return "its first frame: " + refused;
    const char* x = std::getenv("DISPLAY");
    return "screen " + std::to_string(screen) + " of " + xDisplayNamed() + " is of " + std::to_string(depth) +
           "-bit depth, unlike its first screen (" + std::to_string(firstDepth) +
           "-bit), and the GL driver draws on another screen only at the first one's depth (its first frame: " + refused +
           "); run it on the first screen (DISPLAY=" + firstScreen(x ? x : "") + ") or on a screen of " +
           std::to_string(firstDepth) + "-bit depth";
}

// SDL's reason for a context it could not make, without the words the program's own line
// says already.
std::string contextError()
{
    std::string error = SDL_GetError();
    for (const char* said : {"Could not create GL context: ", "Could not make GL context current: "})
        if (error.compare(0, std::strlen(said), said) == 0)
            return error.substr(std::strlen(said));
    return error;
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
    // SDL's X driver opens the display with no time limit; a connection of the program's own
    // tells first whether the display answers, and stays open until the window is made.
    XDisplayKeeper keeper;
    m_xOpened = false;
    const char* x = std::getenv("DISPLAY");
    const std::string asked = driverAsked();
    if (x && *x && (asked.empty() || namesDriver(asked, "x11"))) {
        const XDisplayKeeper::Outcome outcome = keeper.open(x, kAnswerLimit);
        if (outcome == XDisplayKeeper::Outcome::Silent)
            return fail("no display", silentDisplay(kAnswerLimit));
        m_xOpened = outcome == XDisplayKeeper::Outcome::Opened;
    }
    if (attemptWithFallback(options))
        return true;
    // The errors of undoing a failed attempt were kept too, until here.
    WindowSystemWatch::finishMaking();
    return false;
}

bool Window::attemptWithFallback(const Options& options)
{
    if (attempt(options))
        return true;
    // Indirect GL, often asked for a display forwarded from another machine, is refused by
    // most X servers, while the same driver draws directly through them. The setting is read
    // as a connection opens, so the next attempt opens one of its own; it is put back for the
    // programs this one starts.
    const char* indirect = std::getenv("LIBGL_ALWAYS_INDIRECT");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!indirect || !*indirect || std::strcmp(indirect, "0") == 0 || strcasecmp(indirect, "false") == 0 || !driver ||
        std::strcmp(driver, "x11") != 0)
        return false;
    const std::string setting = indirect, refused = m_reason;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("LIBGL_ALWAYS_INDIRECT");
    const bool made = attempt(options);
    setenv("LIBGL_ALWAYS_INDIRECT", setting.c_str(), 1);
    if (made) {
        Log::write(Log::Level::Warning, "window: drawing directly, as indirect GL (LIBGL_ALWAYS_INDIRECT) failed: " +
                                            refused + "\n");
        return true;
    }
    // Both reasons, where drawing directly failed otherwise.
    if (m_reason != refused)
        m_error += "; indirect GL (LIBGL_ALWAYS_INDIRECT) failed before it: " + refused;
    return false;
}

bool Window::attempt(const Options& options)
{
    destroy();
    // Before SDL's connection and the window's first request: a window taken away from
    // outside as it is made ends the program as a close, never through Xlib's own exit.
    WindowSystemWatch::prepare();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Where no Wayland display can be reached, SDL's try at one only prints the Wayland
        // library's complaint about XDG_RUNTIME_DIR before the program's own line.
        const bool withoutWayland = driverAsked().empty() && !waylandReachable();
        if (withoutWayland)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driversBut("wayland").c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        const std::string error = started ? "" : SDL_GetError();
        if (withoutWayland)
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!started)
            return fail("no display", noDisplay(error.c_str(), m_xOpened));
    }
    // SDL falls back to drawing nowhere when no display opens: a window no one sees, at
    // full speed, for ever. Those drivers run only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string asked = driverAsked();
    if (driver && asked.empty() &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display", noDisplay(nullptr, false));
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

    // The GL driver is loaded, and stays mapped until exit, before SDL makes the window, which
    // unloads it with a window it could not make: what the driver kept for itself must stay
    // where a leak check finds it.
    m_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!m_glLoaded)
        return fail("no window", windowError());
    LoadedLibraries::keepUntilExit();
    // Made hidden: SDL's own showing waits for the X server's word for ever, where a window
    // manager never shows the window, and no quit ends that wait.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
    if (!m_window)
        return fail("no window", windowError());
    std::string refused = WindowSystemWatch::refusal();
    if (!refused.empty())
        return fail("no window", refused);
    WindowSystemWatch::watch(m_window);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return fail("no GL context", contextError());
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0)
        return fail("no GL context", "it cannot be made current: " + contextError());
    // A first frame, not yet shown, and the X server's answer to it: a window the X server
    // will not take the driver's pictures for fails here, in words of the program's own.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(m_window);
    refused = WindowSystemWatch::finishMaking();
    if (!refused.empty())
        return fail("no window", firstFrameRefused(refused));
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

bool Window::fail(const char* what, const std::string& reason)
{
    m_error = what + (": " + reason);
    m_reason = reason;
    destroy();
    return false;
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
    if (m_glLoaded) {
        SDL_GL_UnloadLibrary();
        m_glLoaded = false;
    }
    // Until it is gone (or was never made), a window taken away from outside is its loss.
    WindowSystemWatch::unwatch();
}

bool Window::makeCurrent()
{
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0) {
        m_error = std::string("the GL context cannot be made current: ") + SDL_GetError();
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
