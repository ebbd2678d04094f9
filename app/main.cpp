#include <cstdio>
#include <string>

#include "AppController.h"
#include "Settings.h"
#include "host/Memory.h"
#include "host/Paths.h"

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

    AppController controller(settings);
    if (!controller.didFinishLaunching())
        return 1;
    return controller.run();
}
