/*
 * A fixture that makes a unique folder under TMPDIR (or /tmp) and points the host's resource, data
 * and cache paths into it. Its destructor clears those paths and then deletes the whole tree. The
 * time helpers use utimensat and stat to age a file, or to rewrite it so that only its change time
 * shows the rewrite. FilesCountAsOld moves the host stamp clock ahead only while it lives.
 */
#include "TempFolders.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "host/FileStamp.h"
#include "host/Paths.h"

namespace testsupport {

TempFolders::TempFolders()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvandel-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it
    // created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_root = pattern + "/";
    m_resources = m_root + "resources/";
    m_data = m_root + "data/";
    m_cache = m_root + "cache/";
    // Only the resource folder is created here; data and cache are handed to the host as paths
    // alone.
    host::Paths::makeDirs(m_resources);
    host::Paths::setResourceRoot(m_resources);
    host::Paths::setDataDir(m_data);
    host::Paths::setCacheDir(m_cache);
}

TempFolders::~TempFolders()
{
    // The host paths are cleared before the tree goes, so nothing resolved later lands in the
    // removed folder.
    host::Paths::setResourceRoot("");
    host::Paths::setDataDir("");
    host::Paths::setCacheDir("");
    removeTree(m_root);
}

std::string TempFolders::writeResource(const std::string& relativePath, const std::string& bytes) const
{
    std::string path = m_resources + relativePath;
    writeFile(path, bytes);
    return path;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    // A path with no slash is written relative to the working folder, and no folders are made for
    // it.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        host::Paths::makeDirs(path.substr(0, slash));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state reports a failure to open as well as a failure to write.
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool backdate(const std::string& path)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // times[0] sets the access time and times[1] the modification time. Both are set to now minus
    // 3600 s, keeping the nanoseconds.
    const timespec anHourAgo{now.tv_sec - 3600, now.tv_nsec};
    const timespec times[2] = {anHourAgo, anHourAgo};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool rewriteKeepingTimes(const std::string& path, const std::string& bytes)
{
    struct stat before, after;
    if (::stat(path.c_str(), &before) != 0 || !writeFile(path, bytes))
        return false;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // utimensat itself updates the change time, so each pass sets the times again and stats the
    // file. The loop ends once the change time differs from the stamp taken before the write. With
    // one-second ticks and a write in the same second, it repeats until the next second.
    do {
        if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0 || ::stat(path.c_str(), &after) != 0)
            return false;
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    return true;
}

// 3600 s expressed in nanoseconds is 3,600,000,000,000.
FilesCountAsOld::FilesCountAsOld() { host::FileStamp::setClockAhead(3600LL * 1000000000); }

FilesCountAsOld::~FilesCountAsOld() { host::FileStamp::setClockAhead(0); }

void removeTree(const std::string& path)
{
    // FTW_DEPTH visits a folder's entries before the folder itself, so std::remove deletes files
    // first and then the folders they leave empty. FTW_PHYS stops symlinks from being followed,
    // and 16 caps the descriptors nftw keeps open. A nonzero return from remove stops the walk.
    nftw(path.c_str(),
         [](const char* file, const struct stat*, int, struct FTW*) { return std::remove(file); },
         16, FTW_DEPTH | FTW_PHYS);
}

} // namespace testsupport
