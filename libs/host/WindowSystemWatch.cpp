#include "host/WindowSystemWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/Log.h"
#include "host/UserDefaults.h"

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
    // connection or the GL driver's: none is news. Keyboard focus is a wish: the window
    // can be taken off the screen by anyone just as it is given.
    if (s_lost || (s_window && error->request_code == X_SetInputFocus))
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

namespace {

// A window manager gives a window shown the keyboard focus; without one, the window asks
// for it, as SDL does when it shows a window itself.
bool windowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

struct Shown {
    ::Window window;
    bool mapped;
};

// Looks at each event read and takes none: SDL reports the window shown from the same notice.
Bool noteMapped(Display*, XEvent* event, XPointer argument)
{
    Shown& shown = *reinterpret_cast<Shown*>(argument);
    if (event->type == MapNotify && event->xmap.window == shown.window)
        shown.mapped = true;
    else if (event->type == DestroyNotify && event->xdestroywindow.window == shown.window && !s_lost)
        s_lost = "destroyed by another client";
    return False;
}

} // namespace

bool WindowSystemWatch::show()
{
    if (!s_display || !s_window)
        return false;
    if (s_lost)
        return true;
    XMapRaised(s_display, s_window);
    XFlush(s_display);
    Shown shown{s_window, false};
    while (!shown.mapped && !s_lost) {
        // Reads what has come without blocking: a broken connection is marked lost by the
        // handlers, a destroyed window by its notice.
        XEvent unused;
        XCheckIfEvent(s_display, &unused, noteMapped, reinterpret_cast<XPointer>(&shown));
        if (!shown.mapped && !s_lost) {
            pollfd connection{ConnectionNumber(s_display), POLLIN, 0};
            poll(&connection, 1, 100);
        }
    }
    if (!s_lost && !windowManagerRuns(s_display)) {
        XSetInputFocus(s_display, s_window, RevertToNone, CurrentTime);
        XFlush(s_display);
    }
    return true;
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

void WindowSystemWatch::logLoss()
{
    Log::write(Log::Level::Info, std::string("window: ") + lossReason() + "; quitting\n");
}

void WindowSystemWatch::endProcessIfLost()
{
    if (!s_lost)
        return;
    UserDefaults::persistStandard();
    std::fflush(nullptr);
    // The kernel stops every thread before any memory goes, whatever the driver's threads
    // were doing; nothing of the process runs after this.
    _exit(0);
}

} // namespace host

// The GL driver's X loader asks for the window's size before each frame and, when the
// request fails (the window destroyed, its connection closed), takes the answer it left
// unset for the size: stack garbage, which can wrap the size of the buffer it then draws
// into. A failed geometry query answers zeros here instead, the size of a window gone. The
// executable exports this definition (the host library's link options), so it stands in
// for Xlib's for every library loaded; Xlib's own answers through it.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth)
{
    using Query = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static const Query xlib = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XGetGeometry"));
    const Status status = xlib ? xlib(display, drawable, root, x, y, width, height, border, depth) : 0;
    if (!status) {
        *root = None;
        *x = *y = 0;
        *width = *height = *border = *depth = 0;
    }
    return status;
}
