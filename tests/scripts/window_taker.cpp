// Takes a program's window away from outside, as another X client does, at a chosen moment:
// as soon as the window is shown, or once the X server has reported N drawings in it (the
// program's first frames; the first may be the server's own as it shows the window).
// It says "watching" once it watches the screen, so that the program is started only then
// and no moment is missed; nothing here waits on a clock.
//
// Usage: window_taker TITLE close|kill shown|drawn:N
//   close: destroys the window (as `xdotool windowclose` does, with no window manager to ask
//          the program first); kill: closes the program's connection (as xkill does).
// Prints "took it: HOW at WHEN" and ends 0 once the X server has done it; ends 1 with the
// reason otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& why)
{
    std::printf("window_taker: %s\n", why.c_str());
    std::exit(1);
}

bool titled(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && title == name;
    if (name)
        XFree(name);
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: window_taker TITLE close|kill shown|drawn:N");
    const std::string title = argv[1];
    const std::string how = argv[2];
    const std::string when = argv[3];
    int drawings = 0;
    if (when.rfind("drawn:", 0) == 0)
        drawings = std::atoi(when.c_str() + std::strlen("drawn:"));
    if ((how != "close" && how != "kill") || (when != "shown" && drawings < 1))
        fail("usage: window_taker TITLE close|kill shown|drawn:N");

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the display");
    int damageEvent = 0, damageError = 0;
    if (drawings > 0 && !XDamageQueryExtension(display, &damageEvent, &damageError))
        fail("the X server has no DAMAGE extension");
    const Window root = DefaultRootWindow(display);
    // Top-level windows as they are shown and destroyed; with no window manager the
    // program's window is one.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);

    Window target = 0;
    int drawn = 0;
    for (bool due = false; !due;) {
        XEvent event;
        XNextEvent(display, &event);
        if (!target && event.type == MapNotify && event.xmap.event == root && titled(display, event.xmap.window, title)) {
            target = event.xmap.window;
            due = drawings == 0;
            if (!due)
                XDamageCreate(display, target, XDamageReportRawRectangles);  // a notice per drawing
        } else if (target && event.type == damageEvent + XDamageNotify) {
            // A frame puts its image in one go: the last rectangle of a batch.
            if (!reinterpret_cast<const XDamageNotifyEvent&>(event).more)
                due = ++drawn >= drawings;
        } else if (target && event.type == DestroyNotify && event.xdestroywindow.window == target) {
            fail("the window went before it was taken, after " + std::to_string(drawn) + " drawings");
        }
    }
    if (how == "close")
        XDestroyWindow(display, target);
    else
        XKillClient(display, target);
    XSync(display, False);
    std::printf("took it: %s at %s\n", how.c_str(), when.c_str());
    return 0;
}
