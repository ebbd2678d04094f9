// A window on the X server DISPLAY names, drawn and shown; once a line comes on standard
// input (the test has taken the server away meanwhile), the probe does what the program
// does next, telling what it saw on standard output: "draw" draws frames first, as the
// frame under way when the loss is met does; then the window is hidden, as on the way out.
// The window's loss ends the probe as it ends the program, saying "window lost: REASON".
#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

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

[[noreturn]] void lost(const char* reason)
{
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

} // namespace

int main()
{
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
