// Loads the driver stand-in and starts it, opens a GL window and closes it, then unloads
// the stand-in, as a program on a GL driver does; with --plant-leak it also leaks a block
// of its own. Usage: leak_probe STAND_IN [--plant-leak]
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "host/Window.h"

namespace {

int* s_planted = nullptr;

__attribute__((noinline)) void plantLeak()
{
    s_planted = new int[32];
    s_planted = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STAND_IN [--plant-leak]\n", argv[0]);
        return 2;
    }
    void* standIn = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto start = standIn ? reinterpret_cast<void (*)()>(dlsym(standIn, "driverStandInStart")) : nullptr;
    if (!start) {
        std::fprintf(stderr, "%s: %s\n", argv[1], dlerror());
        return 2;
    }
    start();
    {
        host::Window window;
        host::Window::Options options;
        options.hidden = true;
        options.width = options.height = 16;
        if (!window.create(options)) {
            std::fprintf(stderr, "no GL window: %s\n", window.error().c_str());
            return 1;
        }
    }
    dlclose(standIn);
    if (argc > 2 && std::strcmp(argv[2], "--plant-leak") == 0)
        plantLeak();
    return 0;
}
