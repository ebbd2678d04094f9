// orvandel-sample-resources: writes the sample resource set into a folder, for scripts/run
// and the end-to-end tests.

#include <iostream>
#include <string>

#include "SampleResources.h"

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: orvandel-sample-resources FOLDER\n"
                     "  writes the sample art, sounds, data scripts, tables and layouts into FOLDER\n";
        return argc == 2 ? 0 : 2;
    }
    const std::vector<std::string> failures = sampleresources::writeSampleResources(argv[1]);
    for (const std::string& failure : failures)
        std::cerr << "orvandel-sample-resources: could not write " << failure << "\n";
    return failures.empty() ? 0 : 1;
}
