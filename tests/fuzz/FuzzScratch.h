#pragma once

// A fuzz target's scratch folder: a fresh one under $TMPDIR (or /tmp), removed when the
// program ends, as the test suites run every target over its inputs at each run.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// The folder, ending in "/", marked with `name`; made on the first call.
inline const std::string& scratchFolder(const char* name)
{
    static const std::string folder = [name] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvandel-fuzz-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    static const struct Remover {
        ~Remover()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover;
    return folder;
}

} // namespace fuzz
