#include <cstdio>
#include <cstring>

#include "Paths.h"

namespace {

void printHelp()
{
    std::printf(
        "usage: orvandel [options]\n"
        "\n"
        "  --help       show this text and exit\n"
        "  --version    print the version and exit\n"
        "\n"
        "Folders (each also set by an environment variable):\n"
        "  resources    ORVANDEL_RESOURCES  (default: Resources beside the executable)\n"
        "  data         XDG_DATA_HOME/orvandel\n"
        "  cache        XDG_CACHE_HOME/orvandel\n");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("orvandel %s\n", host::version());
            return 0;
        }
        std::fprintf(stderr, "orvandel: unknown option %s (see --help)\n", argv[i]);
        return 2;
    }
    std::printf("orvandel %s\n", host::version());
    return 0;
}
