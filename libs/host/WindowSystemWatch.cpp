#include "host/WindowSystemWatch.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "host/Log.h"
#include "host/QuitSignals.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
// The hook that sees a connection's errors before any handler; last, for its macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace host {

namespace {

constexpr const char* kDestroyed = "destroyed by another client";
constexpr const char* kConnectionClosed = "its connection was closed by the X server";
// The GL extension's errors for a drawable or window that is not there (from its error base).
constexpr int kGlxBadDrawable = 2, kGlxBadWindow = 12;

[[noreturn]] void logAndEnd(const char* reason)
{
    Log::write(Log::Level::Info, std::string("window: ") + reason + "; quitting\n");
    std::fflush(nullptr);
    _exit(0);
}

// Set and read on the main thread, before any window and after it; the handlers run on the
// thread whose X call met the loss.
WindowSystemWatch::LossHandler s_handler = nullptr;
bool s_prepared = false;
// Before SDL says which window is the game's: any of the connection's windows counts.
bool s_making = false;
// Until the window and its context are made and its first frame is answered: an error that
// is not the loss is kept here, for the program to tell in its own words, instead of Xlib's
// handler ending the process with its own.
bool s_creating = false;
std::string s_refusal;
XErrorHandler s_previousErrors = nullptr;
XIOErrorHandler s_previousIOErrors = nullptr;
SDL_Window* s_sdlWindow = nullptr;
Display* s_display = nullptr;
::Window s_window = 0;
int s_glxErrors = 0;

using WireError = Bool (*)(Display*, XErrorEvent*, xError*);
WireError s_previousWire[256] = {};
int s_hooked[4] = {};
int s_hookedCount = 0;

bool watching() { return s_making || s_window; }

[[noreturn]] void lose(const char* reason)
{
    // One loss ends the process; a second thread meeting it meanwhile waits for that end.
    static std::atomic_flag told = ATOMIC_FLAG_INIT;
    if (told.test_and_set())
        for (;;)
            pause();
    (s_handler ? s_handler : logAndEnd)(reason);
    _exit(0);
}

// Whether the error says the window is not there. While it is made, before SDL says which it
// is, any window of this connection's counts: the game's, or the one SDL makes and drops as
// it looks at the GL library, which no one else has reason to take.
bool windowGone(Display* display, const XErrorEvent& error)
{
    const int code = error.error_code;
    const bool missing = code == BadWindow || code == BadDrawable ||
                         (s_glxErrors && (code == s_glxErrors + kGlxBadDrawable || code == s_glxErrors + kGlxBadWindow));
    if (!missing)
        return false;
    // On any connection: SDL wakes its waiting thread with an event sent to the window on a
    // connection of its own.
    if (s_window)
        return error.resourceid == s_window;
    return s_making && (error.resourceid & ~display->resource_mask) == display->resource_base;
}

// The error as Xlib's own report names it ("BadValue (integer parameter out of range for
// operation)") and the request it answered ("X_GLXCreateContext", of the GLX extension).
// Nothing here asks the X server: a handler must not.
std::string describe(Display* display, const XErrorEvent& error)
{
    char text[160] = "";
    XGetErrorText(display, error.error_code, text, sizeof text);
    const _XExtension* extension = display->ext_procs;
    while (extension && extension->codes.major_opcode != error.request_code)
        extension = extension->next;
    std::string key, request;
    if (error.request_code < 128)
        key = std::to_string(error.request_code);
    else if (extension && extension->name)
        key = std::string(extension->name) + "." + std::to_string(error.minor_code);
    char name[160] = "";
    if (!key.empty())
        XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
    if (name[0])
        request = name;
    else
        request = "request " + std::to_string(error.request_code) + "." + std::to_string(error.minor_code);
    if (extension && extension->name)
        request += " (" + std::string(extension->name) + ")";
    return "the X server refused " + request + ": " + text;
}

int onError(Display* display, XErrorEvent* error)
{
    if (watching() && windowGone(display, *error))
        lose(kDestroyed);
    if (s_creating) {
        if (s_refusal.empty())
            s_refusal = describe(display, *error);
        return 0;
    }
    // Keyboard focus is a wish: the window can be taken off the screen by anyone just as it
    // is given.
    if (s_window && error->request_code == X_SetInputFocus)
        return 0;
    return s_previousErrors ? s_previousErrors(display, error) : 0;
}

int onIOError(Display* display)
{
    if (watching())
        lose(kConnectionClosed);
    return s_previousIOErrors ? s_previousIOErrors(display) : 0;
}

// Xlib shows each error of the display here before any handler: SDL puts handlers of its own
// in place while it makes and binds the GL context, and the GL library sends errors of its
// own, and neither may take the loss.
Bool onWireError(Display* display, XErrorEvent* error, xError* wire)
{
    if (s_window && windowGone(display, *error))
        lose(kDestroyed);
    const WireError previous = s_previousWire[error->error_code];
    return previous ? previous(display, error, wire) : True;
}

void hook(int code)
{
    if (code > 0 && code < 256 && s_hookedCount < int(sizeof s_hooked / sizeof s_hooked[0])) {
        s_previousWire[code] = XESetWireToError(s_display, code, onWireError);
        s_hooked[s_hookedCount++] = code;
    }
}

// The window's destroy notice, as SDL reads it, wherever it reads it.
int onEvent(void*, SDL_Event* event)
{
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (s_window && x.type == DestroyNotify && x.xdestroywindow.window == s_window)
            lose(kDestroyed);
    }
    return 0;
}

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

} // namespace

void WindowSystemWatch::setLossHandler(LossHandler handler) { s_handler = handler; }

void WindowSystemWatch::prepare()
{
    if (!s_prepared) {
        // A write to a connection the X server has just closed must fail, to be met as the
        // loss, rather than end the process with SIGPIPE; a handler of the program's own stays.
        struct sigaction pipe {};
        if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
        s_previousErrors = XSetErrorHandler(onError);
        s_previousIOErrors = XSetIOErrorHandler(onIOError);
        s_prepared = true;
    }
    s_making = true;
    s_creating = true;
    s_refusal.clear();
}

void WindowSystemWatch::watch(SDL_Window* window)
{
    release();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    s_sdlWindow = window;
    s_display = info.info.x11.display;
    s_window = info.info.x11.window;
    s_making = false;
    hook(BadWindow);
    hook(BadDrawable);
    int opcode = 0, events = 0;
    s_glxErrors = 0;
    if (XQueryExtension(s_display, "GLX", &opcode, &events, &s_glxErrors) && s_glxErrors > 0) {
        hook(s_glxErrors + kGlxBadDrawable);
        hook(s_glxErrors + kGlxBadWindow);
    }
    // The window's destroy notice, which SDL passes on only when asked.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(onEvent, nullptr);
}

std::string WindowSystemWatch::refusal() { return s_refusal; }

std::string WindowSystemWatch::finishMaking()
{
    // The answers to every request made so far, errors among them, are in once this returns.
    if (s_window)
        XSync(s_display, False);
    s_creating = false;
    return s_refusal;
}

bool WindowSystemWatch::screenDepths(int& screen, int& depth, int& firstDepth)
{
    if (!s_window)
        return false;
    screen = DefaultScreen(s_display);
    depth = DefaultDepth(s_display, screen);
    firstDepth = DefaultDepth(s_display, 0);
    return true;
}

void WindowSystemWatch::unwatch()
{
    s_making = false;
    release();
}

void WindowSystemWatch::release()
{
    if (!s_window)
        return;
    SDL_DelEventWatch(onEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    while (s_hookedCount > 0) {
        const int code = s_hooked[--s_hookedCount];
        XESetWireToError(s_display, code, s_previousWire[code]);
    }
    s_window = 0;
    s_sdlWindow = nullptr;
}

bool WindowSystemWatch::show()
{
    if (!s_window)
        return false;
    XMapRaised(s_display, s_window);
    XFlush(s_display);
    // SDL marks the window shown as it reads the X server's word; a loss met on the way ends
    // the process there, and a quit stays queued for the frame loop.
    while (!(SDL_GetWindowFlags(s_sdlWindow) & SDL_WINDOW_SHOWN)) {
        SDL_PumpEvents();
        if (SDL_GetWindowFlags(s_sdlWindow) & SDL_WINDOW_SHOWN)
            break;
        if (SDL_HasEvent(SDL_QUIT) || QuitSignals::requested())
            return true;
        // A signal cuts the wait short.
        pollfd connection{ConnectionNumber(s_display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    if (!windowManagerRuns(s_display)) {
        XSetInputFocus(s_display, s_window, RevertToNone, CurrentTime);
        XFlush(s_display);
    }
    return true;
}

bool WindowSystemWatch::withdraw()
{
    if (!s_window)
        return false;
    XWithdrawWindow(s_display, s_window, DefaultScreen(s_display));
    XFlush(s_display);
    return true;
}

} // namespace host
