#include "host/WindowSystemWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace host {

namespace {

// Read and written on the main thread: Xlib calls its handlers from inside the X call
// that met the error, and SDL's calls come from the frame loop.
Display* s_display = nullptr;
::Window s_window = 0;
const char* s_lost = nullptr;
XErrorHandler s_previousErrors = nullptr;
XIOErrorHandler s_previousIOErrors = nullptr;
bool s_installed = false;

int onError(Display* display, XErrorEvent* error)
{
    if (!s_lost && s_window && error->resourceid == s_window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable))
        s_lost = "destroyed by another client";
    // Once the window is gone, the requests still under way for it fail, on SDL's
    // connection or the GL driver's: none is news.
    if (s_lost)
        return 0;
    return s_previousErrors ? s_previousErrors(display, error) : 0;
}

int onIOError(Display* display)
{
    if (display == s_display && s_window) {
        if (!s_lost)
            s_lost = "its connection was closed by the X server";
        return 0;
    }
    return s_previousIOErrors ? s_previousIOErrors(display) : 0;
}

// Xlib would end the process after the handler; the frame loop ends it instead, when the
// connection was the watched window's. It stays marked broken, so the calls made on the
// way out return at once.
void onIOErrorExit(Display*, void*)
{
    if (!s_lost)
        std::exit(1);
}

} // namespace

void WindowSystemWatch::watch(SDL_Window* window)
{
    unwatch();
    s_lost = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (!s_installed) {
        s_previousErrors = XSetErrorHandler(onError);
        s_previousIOErrors = XSetIOErrorHandler(onIOError);
        s_installed = true;
    }
    s_display = info.info.x11.display;
    s_window = info.info.x11.window;
    XSetIOErrorExitHandler(s_display, onIOErrorExit, nullptr);
    // The window's own destroy notice, which SDL passes on only when asked.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WindowSystemWatch::unwatch()
{
    if (s_window && !s_lost)
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    s_window = 0;
}

void WindowSystemWatch::noteEvent(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (!s_lost && s_window && x.type == DestroyNotify && x.xdestroywindow.window == s_window)
        s_lost = "destroyed by another client";
}

bool WindowSystemWatch::withdraw()
{
    if (!s_display || !s_window)
        return false;
    if (!s_lost) {
        // A connection that breaks here is marked lost by the handlers, and the flush returns.
        XWithdrawWindow(s_display, s_window, DefaultScreen(s_display));
        XFlush(s_display);
    }
    return true;
}

bool WindowSystemWatch::windowLost() { return s_lost != nullptr; }

const char* WindowSystemWatch::lossReason() { return s_lost ? s_lost : ""; }

} // namespace host
