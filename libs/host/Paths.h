#pragma once

#include <string>

namespace host {

// The three folders the program works in. The resource root stands in for the
// application bundle (read-only data shipped with the game); the data and cache
// folders for the writable Documents and Caches folders. Every path ends with "/".
// Each can be overridden (flags, tests); the data and cache folders are created
// on first use.
class Paths {
public:
    // Default: "Resources" beside the executable, or $ORVANDEL_RESOURCES.
    static std::string resourceRoot();
    // Default: $XDG_DATA_HOME/orvandel/ (or ~/.local/share/orvandel/). Made 0700, as it
    // holds the settings and the login.
    static std::string dataDir();
    // Default: $XDG_CACHE_HOME/orvandel/ (or ~/.cache/orvandel/).
    static std::string cacheDir();

    // An empty string restores the default.
    static void setResourceRoot(const std::string& dir);
    static void setDataDir(const std::string& dir);
    static void setCacheDir(const std::string& dir);

    // Folder of the running executable, with a trailing "/".
    static std::string executableDir();

    // mkdir -p, missing folders made with mode; true when the folder exists afterwards.
    static bool makeDirs(const std::string& dir, unsigned int mode = 0755);
    // Folders the program makes for its own data: its owner's only.
    static constexpr unsigned int kPrivateFolderMode = 0700;
};

// The version of the program (its marketing version, "0.1.0"), from the build.
const char* version();
// The build's own version: the number of commits it was built from.
const char* buildVersion();

} // namespace host
