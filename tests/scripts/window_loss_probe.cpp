// A window on the X server DISPLAY names, drawn and shown; once a line comes on standard
// input (the test has taken the server away meanwhile), the probe does what the program
// does next, telling what it saw on standard output: "draw" draws frames first, as the
// frame under way when the loss is met does; then the window is hidden, as on the way out.
// "settings" changes the settings store without end, while another thread destroys the
// window as another client and then meets its loss in an X call of its own; that thread
// writes the settings many times over, each write made to meet a change (below), and
// reads each back: one that holds no state the store passed through ends the probe with
// "settings written torn: WHAT", status 1.
// The window's loss ends the probe as it ends the program, saying "window lost: REASON",
// once the settings are written, as the program writes them.
//
// Usage: window_loss_probe [DATA_FOLDER] (where the settings store is kept)
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <thread>

#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/ReadError.h"
#include "host/UserDefaults.h"
#include "host/Window.h"
#include "host/WindowSystemWatch.h"

namespace {

// Leaves the stack below main written over, as a program well into its way out has it,
// so that what an X call leaves unset is not zero by chance. With a size, the words
// alternate its width and height (a 65536 x 16384 surface's 4-byte pixels come to 2^32
// bytes, 0 in 32 bits), in the order asked, so either word of an unset answer holds one.
void useStack(bool size = false, bool swapped = false)
{
    volatile uint32_t used[1 << 14];
    for (size_t i = 0; i < sizeof used / sizeof used[0]; ++i)
        used[i] = !size ? 0xA5A5A5A5u : (i % 2 == 0) != swapped ? 65536u : 16384u;
}

// Settings kept through every change, which every write at the loss must hold.
constexpr int kKeptSettings = 2000;
// Between the first key and the last, the write copies one value of this length (its key
// sorts between theirs). Copying it, the write waits until the thread changing the settings has made two rounds of
// changes, or waits for the store itself: a write that holds the store whole meets no
// change, and one that does not meets one every time.
constexpr size_t kMarkerLength = 3001;
std::atomic<long> s_changer{0};  // the changing thread's id
std::atomic<uint64_t> s_rounds{0};
thread_local bool t_writingAtLoss = false;

// The key only set and removed again in round n, and only there.
std::string changingKey(int64_t n) { return "kept-" + std::to_string(n * 7 % kKeptSettings) + "-changing"; }

// Whether the changing thread sleeps (on the store's lock, as nothing else puts it to sleep).
// Read without allocating: it runs inside operator new.
bool changerSleeps()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", s_changer.load());
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char stat[1024];
    const ssize_t n = read(fd, stat, sizeof stat - 1);
    close(fd);
    if (n <= 0)
        return true;
    stat[n] = 0;
    const char* end = std::strrchr(stat, ')');
    return !end || end[1] != ' ' || end[2] == 'S' || end[2] == 'D';
}

} // namespace

void* operator new(std::size_t size)
{
    if (t_writingAtLoss && size == kMarkerLength + 1) {
        const uint64_t from = s_rounds.load();
        while (s_rounds.load() < from + 2 && !changerSleeps())
            sched_yield();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// What is wrong with the settings written, or empty when they hold a state the store passed
// through: every kept setting and the marker, the first and last keys of one round or the
// first a round ahead, and a changing key only within its own round.
std::string tornIn(const std::string& path)
{
    host::PlistValue settings;
    if (!host::readPropertyList(path, settings, host::FileAccess::Private))
        return "unreadable: " + host::readError();
    int kept = 0;
    const host::PlistValue *first = nullptr, *last = nullptr, *marker = nullptr, *changing = nullptr;
    std::string changingName;
    for (const auto& entry : settings.entries) {
        const std::string& key = entry.first;
        if (key == "a-first")
            first = &entry.second;
        else if (key == "z-last")
            last = &entry.second;
        else if (key == "b-marker" && entry.second.text.size() == kMarkerLength)
            marker = &entry.second;
        else if (key.size() > 9 && key.compare(key.size() - 9, 9, "-changing") == 0 && !changing) {
            changing = &entry.second;
            changingName = key;
        } else if (key.compare(0, 5, "kept-") == 0 && entry.second.text == std::string(64, 'k'))
            ++kept;
        else
            return "unexpected " + key;
    }
    if (kept != kKeptSettings || !first || !last || !marker)
        return "a setting lost";
    const int64_t a = first->integer, z = last->integer;
    if (a != z && a != z + 1)
        return "first " + std::to_string(a) + ", last " + std::to_string(z);
    if (changing && (a != z + 1 || changingName != changingKey(a) || changing->integer != a))
        return changingName + " outside its round";
    return std::string();
}

// How many times the settings are written at the loss: once, as the program writes them, or
// many times over, each read back, while another thread changes them.
int s_writesAtLoss = 1;

[[noreturn]] void lost(const char* reason)
{
    for (int write = 0; write < s_writesAtLoss; ++write) {
        t_writingAtLoss = s_writesAtLoss > 1;
        host::UserDefaults::persistStandard();
        t_writingAtLoss = false;
        const std::string torn = s_writesAtLoss > 1 ? tornIn(host::UserDefaults::standard().path()) : "";
        if (!torn.empty()) {
            std::printf("settings written torn: %s\n", torn.c_str());
            std::fflush(stdout);
            _exit(1);
        }
    }
    std::printf("window lost: %s\n", reason);
    std::fflush(stdout);
    _exit(0);
}

void drawFrame(host::Window& window)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.swap();
}

// The loss met on a thread of its own while this one changes the settings: an X call made
// on any thread can meet it (SDL wakes its waiting thread through a connection of its own).
[[noreturn]] void loseOnAnotherThreadWhileChangingSettings(host::Window& window)
{
    host::UserDefaults& settings = host::UserDefaults::standard();
    for (int i = 0; i < kKeptSettings; ++i)
        settings.setObject("kept-" + std::to_string(i), host::PlistValue::makeString(std::string(64, 'k')));
    settings.setObject("b-marker", host::PlistValue::makeString(std::string(kMarkerLength, 'm')));
    settings.setObject("a-first", host::PlistValue::makeInteger(0));
    settings.setObject("z-last", host::PlistValue::makeInteger(0));
    settings.flush();
    s_changer = syscall(SYS_gettid);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
        std::printf("not an X window\n");
        _exit(1);
    }
    const ::Window id = info.info.x11.window;
    s_writesAtLoss = 64;
    std::atomic<bool> changing{false};
    std::thread([&changing, id] {
        while (!changing.load())
            std::this_thread::yield();
        Display* other = XOpenDisplay(nullptr);
        if (!other)
            _exit(1);
        XDestroyWindow(other, id);
        XSync(other, False);
        XWindowAttributes attributes;
        XGetWindowAttributes(other, id, &attributes);
        std::printf("the loss was not met\n");
        _exit(1);
    }).detach();
    // Rounds of changes without pause: the first key, a setting added among the kept ones
    // and removed again, the last key. Written a few times first, as the program writes
    // when it goes to the background.
    for (int64_t n = 1;; ++n) {
        settings.setObject("a-first", host::PlistValue::makeInteger(n));
        settings.setObject(changingKey(n), host::PlistValue::makeInteger(n));
        settings.removeObject(changingKey(n));
        settings.setObject("z-last", host::PlistValue::makeInteger(n));
        s_rounds = static_cast<uint64_t>(n);
        if (n % 128 == 0 && n <= 512)
            settings.flush();
        if (n == 512)
            changing = true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        host::Paths::setDataDir(std::string(argv[1]) + "/");
    host::WindowSystemWatch::setLossHandler(lost);
    host::Window window;
    host::Window::Options options;
    options.width = 64;
    options.height = 64;
    if (!window.create(options)) {
        std::printf("no window: %s\n", window.error().c_str());
        return 1;
    }
    for (int frame = 0; frame < 3; ++frame)
        drawFrame(window);
    std::printf("shown\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    if (line == "settings")
        loseOnAnotherThreadWhileChangingSettings(window);
    if (line == "draw") {
        for (bool swapped : {false, true})
            for (int frame = 0; frame < 3; ++frame) {
                useStack(true, swapped);
                drawFrame(window);
            }
        glFinish();
        std::printf("drawn\n");
    }
    useStack();
    window.hide();
    std::printf("hidden\n");
    return 0;
}
