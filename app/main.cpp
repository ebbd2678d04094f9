#include <cstdio>
#include <string>

#include "AppController.h"
#include "Settings.h"
#include "host/Memory.h"
#include "host/Paths.h"
#include "host/WindowSystemWatch.h"

int main(int argc, char** argv)
{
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

    int status = 1;
    {
        AppController controller(settings);
        if (controller.didFinishLaunching())
            status = controller.run();
    }
    // A window taken away from outside, even while it was being made, is closed as the
    // player closes it, but the process leaves without its teardown, which could run under
    // the GL driver's threads.
    host::WindowSystemWatch::endProcessIfLost();
    return status;
}
