#pragma once

#include <string>

namespace ccaudio {
namespace platform {

class CDUtilities {
public:
    // An absolute path unchanged; otherwise the file of that relative path below
    // the resource root when it exists there, else the path as given.
    static std::string fullPathFromRelativePath(const std::string& path);
};

} // namespace platform
} // namespace ccaudio
