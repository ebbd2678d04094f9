/*
 * Resolves a sound path: an absolute path passes through unchanged, and a relative one is tried
 * below the resource root.
 */
#include "platform/CDUtilities.h"

#include <sys/stat.h>

#include "host/Paths.h"

namespace ccaudio {
namespace platform {

std::string CDUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    const std::string candidate = host::Paths::resourceRoot() + path;
    struct stat st {};
    // Only a regular file counts; a directory there gives back the path as given.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return candidate;
    return path;
}

} // namespace platform
} // namespace ccaudio
