// A window on the X server DISPLAY names, drawn and shown; once a line comes on standard
// input (the test has taken the server away meanwhile), the probe does what the program
// does next, telling what it saw on standard output: "draw" draws frames first, as the
// frame under way when the loss is met does; then the window is hidden, as on the way out.
// "settings" changes the settings store without end, while another thread destroys the
// window as another client and then meets its loss in an X call of its own.
// The window's loss ends the probe as it ends the program, saying "window lost: REASON",
// once the settings are written, as the program writes them.
//
// Usage: window_loss_probe [DATA_FOLDER] (where the settings store is kept)
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "host/Paths.h"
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

// How many times the settings are written at the loss: once, as the program writes them, or
// many times over, so that a write unguarded against the changes going on would meet one.
int s_writesAtLoss = 1;

[[noreturn]] void lost(const char* reason)
{
    for (int write = 0; write < s_writesAtLoss; ++write)
        host::UserDefaults::persistStandard();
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

// Settings kept through every change, which the store written at the loss must hold.
constexpr int kKeptSettings = 2000;

// The loss met on a thread of its own while this one changes the settings: an X call made
// on any thread can meet it (SDL wakes its waiting thread through a connection of its own).
[[noreturn]] void loseOnAnotherThreadWhileChangingSettings(host::Window& window)
{
    host::UserDefaults& settings = host::UserDefaults::standard();
    for (int i = 0; i < kKeptSettings; ++i)
        settings.setObject("kept-" + std::to_string(i), host::PlistValue::makeString(std::string(64, 'k')));
    settings.flush();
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
    // Settings added and removed without pause among the kept ones; written a few times
    // first, as the program writes when it goes to the background.
    for (uint64_t n = 0;; ++n) {
        const std::string key = "kept-" + std::to_string(n / 2 * 7 % kKeptSettings) + "-changing";
        if (n % 2 == 0)
            settings.setObject(key, host::PlistValue::makeString(std::string(64 + n % 256, 'c')));
        else
            settings.removeObject(key);
        if (n % 256 == 0 && n <= 1024)
            settings.flush();
        if (n == 1024)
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
