/*
 * Works out and caches the program's resource, data and cache folders, each held in a file-level
 * string that stays empty until first asked for or set. A getter fills an empty string from the
 * environment: the resource root from ORVANDEL_RESOURCES or the executable's folder, and the data
 * and cache folders from the XDG variables or HOME. A setter replaces the string or clears it, so
 * the next getter call works out the default again. The data and cache folders pass through
 * ensured, which adds the trailing slash, creates the folder with the private mode and caches it.
 */
#include "host/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

std::string g_resourceRoot;
std::string g_dataDir;
std::string g_cacheDir;

// Absolute (a relative folder is taken from the working folder, so that paths built
// on it stay valid and recognisable as resolved) and ending with "/".
std::string withSlash(std::string dir)
{
    if (dir.empty())
        return dir;
    if (dir[0] != '/') {
        char cwd[PATH_MAX];
        // If getcwd fails, the relative path is kept as given and only gains the trailing slash.
        if (getcwd(cwd, sizeof(cwd)))
            dir = std::string(cwd) + "/" + dir;
    }
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

std::string fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to an empty value both give an empty string, and callers treat
    // both as unset.
    return value ? std::string(value) : std::string();
}

// $XDG_<kind>_HOME/orvandel/, falling back to $HOME/<fallback>/orvandel/.
std::string xdgDir(const char* variable, const char* fallback)
{
    std::string base = fromEnv(variable);
    if (base.empty() || base[0] != '/') {  // relative values are invalid by the XDG rules
        std::string home = fromEnv("HOME");
        // With HOME and XDG_DATA_HOME both unset, the data folder becomes
        // /tmp/.local/share/orvandel/.
        if (home.empty())
            home = "/tmp";
        base = withSlash(home) + fallback;
    }
    return withSlash(base) + "orvandel/";
}

const std::string& ensured(std::string& cached, const std::string& path)
{
    // The path is cached before makeDirs runs, and it is returned whatever makeDirs reports.
    cached = withSlash(path);
    Paths::makeDirs(cached, Paths::kPrivateFolderMode);
    return cached;
}

} // namespace

std::string Paths::executableDir()
{
    char buffer[4096];
    // readlink does not terminate its output, so one byte is held back and the string is built
    // from the count n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer, static_cast<size_t>(n));
    // For example, /opt/game/bin/orvandel gives /opt/game/bin/.
    return path.substr(0, path.rfind('/') + 1);
}

std::string Paths::resourceRoot()
{
    // An empty string means not yet worked out, so setResourceRoot("") makes the next call compute
    // the default again.
    if (g_resourceRoot.empty()) {
        std::string fromEnvironment = fromEnv("ORVANDEL_RESOURCES");
        g_resourceRoot = withSlash(fromEnvironment.empty() ? executableDir() + "Resources" : fromEnvironment);
    }
    return g_resourceRoot;
}

std::string Paths::dataDir()
{
    if (g_dataDir.empty())
        return ensured(g_dataDir, xdgDir("XDG_DATA_HOME", ".local/share"));
    return g_dataDir;
}

std::string Paths::cacheDir()
{
    if (g_cacheDir.empty())
        return ensured(g_cacheDir, xdgDir("XDG_CACHE_HOME", ".cache"));
    return g_cacheDir;
}

void Paths::setResourceRoot(const std::string& dir) { g_resourceRoot = withSlash(dir); }

void Paths::setDataDir(const std::string& dir)
{
    if (dir.empty())
        g_dataDir.clear();
    else
        ensured(g_dataDir, dir);
}

void Paths::setCacheDir(const std::string& dir)
{
    if (dir.empty())
        g_cacheDir.clear();
    else
        ensured(g_cacheDir, dir);
}

bool Paths::makeDirs(const std::string& dir, unsigned int mode)
{
    std::string partial;
    size_t start = 0;
    // Makes each prefix that ends before a slash, then the whole path. For "/a/b/" the prefixes
    // are "" (skipped), "/a", "/a/b" and "/a/b/".
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        if (slash == std::string::npos)
            slash = dir.size();
        partial = dir.substr(0, slash);
        // EEXIST counts as success even when the name is a file, which is why the final stat
        // checks for a directory.
        if (!partial.empty() && mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
        start = slash + 1;
    }
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

const char* version() { return ORVANDEL_VERSION; }

const char* buildVersion() { return ORVANDEL_BUILD_VERSION; }

} // namespace host
