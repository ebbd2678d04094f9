#include <unistd.h>

#include <cstdio>
#include <string>

#include "AppController.h"
#include "Settings.h"
#include "host/Log.h"
#include "host/Memory.h"
#include "host/Paths.h"
#include "host/QuitSignals.h"
#include "host/UserDefaults.h"
#include "host/WindowSystemWatch.h"

namespace {

// A window taken away from outside (destroyed by another X client, its client killed, its X
// server gone), from its first request on, is closed as the player closes it: the settings
// are written and the program ends with status 0. It ends there and then, inside the X call
// or event that told of the loss, with no teardown: SDL and the GL driver cannot go on with
// the window or its connection gone, and the driver's threads may still be at work for it.
[[noreturn]] void closeOnWindowLoss(const char* reason)
{
    host::Log::write(host::Log::Level::Info, std::string("window: ") + reason + "; quitting\n");
    host::UserDefaults::persistStandard();
    std::fflush(nullptr);
    _exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    // Before any other thread and before SDL: Ctrl-C and SIGTERM end the program whatever
    // its main thread waits on, an X server that never answers among them.
    host::QuitSignals::install();
    host::Memory::giveBackLargeBlocksOnFree();
    Settings settings;
    std::string error;
    switch (settings.parse(argc, argv, error)) {
    case Settings::Outcome::Help:
        std::fputs(Settings::helpText(), stdout);
        return 0;
    case Settings::Outcome::Version:
        std::printf("orvandel %s\n", host::version());
        return 0;
    case Settings::Outcome::Error:
        std::fprintf(stderr, "orvandel: %s (see --help)\n", error.c_str());
        return 2;
    case Settings::Outcome::Run:
        break;
    }
    settings.apply();
    host::WindowSystemWatch::setLossHandler(closeOnWindowLoss);

    int status = 1;
    {
        AppController controller(settings);
        if (controller.didFinishLaunching())
            status = controller.run();
    }
    return status;
}
