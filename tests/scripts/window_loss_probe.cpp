// A window on the X server DISPLAY names; once a line comes on standard input (the test
// has taken the server away meanwhile), the window is hidden, as the program hides it on
// its way out, and the probe ends, telling what it saw on standard output.
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <string>

#include "host/Window.h"
#include "host/WindowSystemWatch.h"

namespace {

// Leaves the stack below main written over, as a program well into its way out has it,
// so that what an X call leaves unset under the hide is not zero by chance.
void useStack()
{
    volatile unsigned char used[1 << 16];
    for (size_t i = 0; i < sizeof used; ++i)
        used[i] = 0xA5;
}

} // namespace

int main()
{
    host::Window window;
    host::Window::Options options;
    options.width = 64;
    options.height = 64;
    if (!window.create(options)) {
        std::printf("no window: %s\n", window.error().c_str());
        return 1;
    }
    window.swap();
    std::printf("shown\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    useStack();
    window.hide();
    std::printf("hidden; window lost: %s\n", host::WindowSystemWatch::windowLost() ? host::WindowSystemWatch::lossReason() : "no");
    std::fflush(stdout);
    return 0;
}
