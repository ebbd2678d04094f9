#pragma once

// The sample resource set written to a scratch folder of a benchmark's own, removed when
// the program ends.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleResources.h"
#include "TempFolderAtExit.h"

namespace bench {

// The folder, ending in "/", marked with `name`; empty (and told on standard error) when
// it cannot be made or the set cannot be written into it.
inline std::string writeSampleSetFolder(const char* name)
{
    std::string pattern = std::string("/tmp/orvandel-bench-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "no scratch folder\n");
        return std::string();
    }
    const std::string root = pattern + "/";
    removeAtExit(root);
    const std::vector<std::string> failures = sampleresources::writeSampleResources(root);
    if (!failures.empty()) {
        std::fprintf(stderr, "sample set not written: %s\n", failures.front().c_str());
        return std::string();
    }
    // Shipped resources are old files: kept reads of them hold, as in the program.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            std::filesystem::last_write_time(entry.path(), anHourAgo);
    return root;
}

} // namespace bench
