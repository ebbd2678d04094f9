#pragma once

// The sample resource set written to a scratch folder of a benchmark's own, removed when
// the program ends.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SampleResources.h"
#include "host/FileStamp.h"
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
    // Shipped resources are old files: kept reads of them hold, as in the program. Their
    // change time cannot be put back, so the stamps' clock is put ahead.
    host::FileStamp::setClockAhead(3600LL * 1000000000);
    return root;
}

} // namespace bench
