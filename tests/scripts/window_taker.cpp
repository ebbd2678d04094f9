// Takes a program's window away from outside, as another X client or the end of a session
// does, at a moment the X server tells:
//   created   the server reports the window created (before its maker can have watched it);
//   context   the server is asked for a GL context by the window's client, once the window
//             exists (while the program makes its context);
//   shown     the server reports the window shown;
//   swap:N    the server is given the window's Nth frame image (a put of an image into it,
//             or a GLX buffer swap for it: the program's own swaps);
//   drawn:N   the server reports the Nth drawing in the window (the first may be the server's
//             own as it shows the window).
// The window is the first top-level one of the given size. Requests are seen through the
// RECORD extension, which shows every client's requests as the server takes them, in order.
// A moment may be followed by a random wait of up to SPREAD milliseconds, to land anywhere
// after it. It says "watching" once it watches the screen, so that the program is started
// only then and no moment is missed.
//
// Usage: window_taker WIDTHxHEIGHT close|kill|server:PID WHEN [SPREAD]
//   close: destroys the window (as `xdotool windowclose` does, with no window manager to ask
//          the program first); kill: closes the program's connection (as xkill does);
//   server:PID: kills the X server, whose process that is (as a session's end does).
// Prints "took it: HOW at WHEN" and ends 0 once it has done it; ends 1 with the reason
// otherwise.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The requests' numbers within their extensions (GLX and MIT-SHM).
constexpr int kGlxCreateContext = 3, kGlxSwapBuffers = 11, kGlxCreateNewContext = 24, kGlxCreateContextAttribs = 34;
constexpr int kShmPutImage = 3;

[[noreturn]] void fail(const std::string& why)
{
    std::printf("window_taker: %s\n", why.c_str());
    std::fflush(stdout);
    _exit(1);
}

// The taker's own requests on the window may meet it gone; its destroy notice says so.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

uint32_t word(const unsigned char* data, size_t offset, bool swapped)
{
    uint32_t value;
    std::memcpy(&value, data + offset, 4);
    return swapped ? __builtin_bswap32(value) : value;
}

struct Taker {
    unsigned width = 0, height = 0;
    std::string when;
    unsigned count = 0;  // N of swap:N and drawn:N
    Display* control = nullptr;
    XID idMask = 0;
    int glx = 0, shm = 0, damageEvent = 0;
    Window target = 0;
    unsigned seen = 0;
    bool recording = false;
    bool due = false;

    // Reads the control connection's events: the window's creation, showing, drawings, end.
    void readEvents()
    {
        while (!due && XPending(control)) {
            XEvent event;
            XNextEvent(control, &event);
            if (!target && event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(control) &&
                !event.xcreatewindow.override_redirect && unsigned(event.xcreatewindow.width) == width &&
                unsigned(event.xcreatewindow.height) == height) {
                target = event.xcreatewindow.window;
                due = when == "created";
                if (when.rfind("drawn:", 0) == 0)
                    XDamageCreate(control, target, XDamageReportRawRectangles);  // a notice per drawing
            } else if (target && event.type == MapNotify && event.xmap.window == target) {
                due = when == "shown";
            } else if (target && event.type == damageEvent + XDamageNotify) {
                // A drawing puts its image in one go: the last rectangle of a batch.
                if (!reinterpret_cast<const XDamageNotifyEvent&>(event).more)
                    due = ++seen >= count;
            } else if (target && event.type == DestroyNotify && event.xdestroywindow.window == target) {
                fail("the window went before it was taken, at " + std::to_string(seen) + " of " + when);
            }
        }
    }

    // The mask keeps the client part of a resource: the one RECORD names the client by.
    bool isOurs(const XRecordInterceptData& data) const { return target && (target & idMask) == data.id_base; }

    void noteRequest(XRecordInterceptData* data)
    {
        if (data->category == XRecordStartOfData)
            recording = true;
        if (!due && data->category == XRecordFromClient && data->data_len >= 1) {
            const unsigned char* request = data->data;
            const size_t size = data->data_len * 4;
            const bool swapped = data->client_swapped;
            const bool context = glx && request[0] == glx &&
                                 (request[1] == kGlxCreateContext || request[1] == kGlxCreateNewContext ||
                                  request[1] == kGlxCreateContextAttribs);
            const bool image = (request[0] == X_PutImage && size >= 8) ||
                               (shm && request[0] == shm && request[1] == kShmPutImage && size >= 8) ||
                               (glx && request[0] == glx && request[1] == kGlxSwapBuffers && size >= 12);
            if ((context || image) && !target) {
                // The window's creation was taken before this request; its notice may still be
                // on its way to the other connection.
                XSync(control, False);
                readEvents();
            }
            if (context && when == "context" && isOurs(*data)) {
                due = true;
            } else if (image && when.rfind("swap:", 0) == 0 && isOurs(*data)) {
                const size_t at = request[0] == glx ? 8 : 4;
                if (word(request, at, swapped) == target)
                    due = ++seen >= count;
            }
        }
        XRecordFreeData(data);
    }
};

Taker* s_taker = nullptr;

void recorded(XPointer, XRecordInterceptData* data) { s_taker->noteRequest(data); }

unsigned countAfter(const std::string& when, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return when.compare(0, length, prefix) == 0 ? unsigned(std::atoi(when.c_str() + length)) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: window_taker WIDTHxHEIGHT close|kill|server:PID created|context|shown|swap:N|drawn:N [SPREAD]";
    if (argc != 4 && argc != 5)
        fail(usage);
    Taker taker;
    s_taker = &taker;
    const std::string how = argv[2];
    taker.when = argv[3];
    taker.count = std::max(countAfter(taker.when, "swap:"), countAfter(taker.when, "drawn:"));
    const int spread = argc == 5 ? std::atoi(argv[4]) : 0;
    const pid_t server = how.rfind("server:", 0) == 0 ? pid_t(std::atoi(how.c_str() + 7)) : 0;
    if (std::sscanf(argv[1], "%ux%u", &taker.width, &taker.height) != 2 ||
        (how != "close" && how != "kill" && server <= 0) ||
        (taker.when != "created" && taker.when != "context" && taker.when != "shown" && taker.count < 1) ||
        spread < 0)
        fail(usage);

    taker.control = XOpenDisplay(nullptr);
    Display* recording = XOpenDisplay(nullptr);
    if (!taker.control || !recording)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    int major = 0, minor = 0, unused = 0;
    if (!XRecordQueryVersion(taker.control, &major, &minor))
        fail("the X server has no RECORD extension");
    if (!XQueryExtension(taker.control, "GLX", &taker.glx, &unused, &unused))
        taker.glx = 0;
    if (!XQueryExtension(taker.control, "MIT-SHM", &taker.shm, &unused, &unused))
        taker.shm = 0;
    if (taker.when.rfind("drawn:", 0) == 0 && !XDamageQueryExtension(taker.control, &taker.damageEvent, &unused))
        fail("the X server has no DAMAGE extension");
    taker.idMask = XRecordIdBaseMask(taker.control);

    // Every client's image puts and GLX requests, as the server takes them.
    XRecordRange* ranges[3];
    int count = 0;
    ranges[count] = XRecordAllocRange();
    ranges[count]->core_requests = {X_PutImage, X_PutImage};
    ++count;
    for (int opcode : {taker.glx, taker.shm}) {
        if (!opcode)
            continue;
        ranges[count] = XRecordAllocRange();
        ranges[count]->ext_requests.ext_major = {static_cast<unsigned char>(opcode), static_cast<unsigned char>(opcode)};
        ranges[count]->ext_requests.ext_minor = {0, 0xffff};
        ++count;
    }
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(taker.control, 0, &clients, 1, ranges, count);
    for (int i = 0; i < count; ++i)
        XFree(ranges[i]);
    if (!context)
        fail("cannot record requests");
    XSync(taker.control, False);
    if (!XRecordEnableContextAsync(recording, context, recorded, nullptr))
        fail("cannot record requests");
    XFlush(recording);
    // Top-level windows as they are made, shown and destroyed: with no window manager the
    // program's window is one.
    XSelectInput(taker.control, DefaultRootWindow(taker.control), SubstructureNotifyMask);
    XSync(taker.control, False);
    // The recording is on once its first reply, the start of the recorded data, has come.
    while (XRecordProcessReplies(recording), !taker.recording) {
        pollfd connection{ConnectionNumber(recording), POLLIN, 0};
        if (poll(&connection, 1, -1) < 0 || (connection.revents & (POLLHUP | POLLERR)))
            fail("cannot record requests");
    }
    std::printf("watching\n");
    std::fflush(stdout);

    while (!taker.due) {
        taker.readEvents();
        XRecordProcessReplies(recording);
        if (taker.due)
            break;
        pollfd connections[2] = {{ConnectionNumber(taker.control), POLLIN, 0}, {ConnectionNumber(recording), POLLIN, 0}};
        if (XPending(taker.control) == 0 && poll(connections, 2, -1) < 0)
            fail("cannot wait on the display");
        if (connections[0].revents & (POLLHUP | POLLERR))
            fail("the X server went before the window was taken");
    }
    if (spread > 0) {
        std::random_device seed;
        usleep(std::uniform_int_distribution<int>(0, spread * 1000)(seed));
    }
    if (server) {
        kill(server, SIGKILL);
        std::printf("took it: %s at %s\n", "server", taker.when.c_str());
        std::fflush(stdout);
        _exit(0);  // its own connections go with the server
    }
    if (how == "close")
        XDestroyWindow(taker.control, taker.target);
    else
        XKillClient(taker.control, taker.target);
    XSync(taker.control, False);
    std::printf("took it: %s at %s\n", how.c_str(), taker.when.c_str());
    std::fflush(stdout);
    _exit(0);
}
