// A window manager of the least kind, for a test: it draws no frame and reparents nothing,
// but tells each window it maps the frame it would draw around it (_NET_FRAME_EXTENTS, set
// before the window is shown, as window managers do) and places windows as a reparenting
// manager does, taking the position asked for as the frame's.
//
// Held, it shows no window at all, as a manager that keeps a window for later does.
//
// Usage: window_framer LEFT RIGHT TOP BOTTOM | window_framer hold
// Says "framing" once it manages the screen, and "framed 0x..." for each window it shows
// ("held 0x..." for each it keeps from showing).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
    if (argc != 5 && !hold) {
        std::printf("usage: window_framer LEFT RIGHT TOP BOTTOM | window_framer hold\n");
        return 1;
    }
    long frame[4] = {};
    for (int side = 0; side < 4 && !hold; ++side)
        frame[side] = std::atol(argv[side + 1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("window_framer: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // Another manager's presence ends this one with an X error, as it should.
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // A manager that says so, as programs look for one.
    const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XChangeProperty(display, root, supporting, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    XChangeProperty(display, check, supporting, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XSync(display, False);
    std::printf("framing\n");
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest && hold) {
            std::printf("held 0x%lx\n", event.xmaprequest.window);
            std::fflush(stdout);
        } else if (event.type == MapRequest) {
            const Window window = event.xmaprequest.window;
            XChangeProperty(display, window, extents, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(frame), 4);
            XMapWindow(display, window);
            XSync(display, False);
            std::printf("framed 0x%lx\n", window);
            std::fflush(stdout);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x + int(frame[0]);
            changes.y = request.y + int(frame[2]);
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            XConfigureWindow(display, request.window, unsigned(request.value_mask), &changes);
        }
    }
}
