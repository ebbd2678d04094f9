#pragma once

// A benchmark's scratch folder is removed when the program ends, even where the state
// that uses it lives on to the end of the run (the GL context, the caches).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

inline std::vector<std::string>& foldersToRemove()
{
    static std::vector<std::string>* folders = new std::vector<std::string>();
    return *folders;
}

inline void removeFoldersNow()
{
    for (const std::string& folder : foldersToRemove()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    foldersToRemove().clear();
}

// Registers the folder (and everything written into it) for removal at exit.
inline void removeAtExit(const std::string& folder)
{
    if (foldersToRemove().empty())
        std::atexit(removeFoldersNow);
    foldersToRemove().push_back(folder);
}

} // namespace bench
