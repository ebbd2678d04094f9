#include "host/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/Log.h"
#include "host/ReadError.h"

namespace host {
namespace {

// A leftover on a file system that cannot lock may be a live writer's: it is taken for a
// dead one's only once it has not been written to for this long.
constexpr time_t kUnlockedLeftoverAge = 60;
// The random part of a temporary file's name (mkostemp's "XXXXXX").
constexpr size_t kRandomLength = 6;

bool writeAll(int fd, const char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the folder's entries, so a rename in it is on disk too. File systems that
// cannot flush a folder say so with EINVAL; that is not a failure.
bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Whether the open file is still the one the name (in the folder) gives: a lock taken on
// it means nothing for the name once a sweep has removed it.
bool stillNamed(int fd, int folder, const char* name, struct stat& opened)
{
    struct stat named {};
    return fstat(fd, &opened) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int lockWithoutWaiting(int fd)
{
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return locked == 0 ? 0 : errno;
}

// Makes a temporary file of this writer's own beside path: new (never one found there, so
// never through a link nor a pipe), owner-only, and locked where the file system can lock,
// which tells a sweep that it is live. No writer waits for another: each has its own file.
int createTemporary(const std::string& path, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp-" + std::string(kRandomLength, 'X');
        const int fd = mkostemp(&temporary[0], O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Held by a sweep that found it before it was locked, or already removed by one:
        // the sweep clears it away, and this writer makes another. A file system without
        // locks (ENOLCK, EOPNOTSUPP...) does not stop the save.
        struct stat opened {};
        if (lockWithoutWaiting(fd) != EWOULDBLOCK && stillNamed(fd, AT_FDCWD, temporary.c_str(), opened))
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Why no temporary file could be made, in the program's words.
const char* whyNoTemporary(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "its folder cannot be written to";
    case ENOENT:
    case ENOTDIR:
        return "its folder does not exist";
    case ENOSPC:
    case EDQUOT:
        return "there is no room for it";
    case EAGAIN:
        return "its temporary file was taken away each time it was made";
    default:
        return "no temporary file could be made beside it";
    }
}

std::mutex& failuresMutex()
{
    // Never freed: saves run from the at-exit hook too.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// The last failure told of each file whose last save failed.
std::map<std::string, std::string>& toldFailures()
{
    static auto* told = new std::map<std::string, std::string>;
    return *told;
}

bool failed(const std::string& path, const char* reason, int error)
{
    std::string why = reason;
    if (error != 0)
        why.append(" (").append(std::strerror(error)).append(")");
    reportFailedSave(path, why);
    return false;
}

bool isTemporaryName(const std::string& name, const std::string& base)
{
    if (name.compare(0, base.size(), base) != 0)
        return false;
    // The one fixed name of the last version, or a writer's own randomly named one.
    return name.compare(base.size(), std::string::npos, ".tmp") == 0 ||
           (name.size() == base.size() + 5 + kRandomLength && name.compare(base.size(), 5, ".tmp-") == 0);
}

// Removes the temporary file by that name unless it may be a live writer's. Anything but a
// regular file of one name never is, and is removed without being opened (a link's target,
// a pipe or a device is none of the sweep's business); nor is a file this user cannot open
// (a writer's is its own). A regular file may be while it is locked, and where the file
// system cannot lock, while it is fresh. What is removed is what was looked at, while its
// lock is still held.
void removeIfStale(int folder, const char* name)
{
    struct stat named {};
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISREG(named.st_mode) || named.st_nlink != 1) {
        ::unlinkat(folder, name, 0);
        return;
    }
    // Non-blocking, not through a link: a pipe or link put there meanwhile cannot hold it up.
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM || errno == ELOOP || errno == ENXIO)
            ::unlinkat(folder, name, 0);
        return;
    }
    struct stat opened {};
    if (stillNamed(fd, folder, name, opened)) {
        const int lockError = lockWithoutWaiting(fd);
        const bool stale = !S_ISREG(opened.st_mode) || lockError == 0 ||
                           (lockError != EWOULDBLOCK && opened.st_mtime + kUnlockedLeftoverAge < time(nullptr));
        if (stale && stillNamed(fd, folder, name, opened))
            ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

} // namespace

void reportFailedSave(const std::string& path, const std::string& reason)
{
    {
        std::lock_guard<std::mutex> lock(failuresMutex());
        std::string& told = toldFailures()[path];
        if (told == reason)
            return;
        told = reason;
    }
    Log::write(Log::Level::Warning, "could not save \"" + path + "\": " + reason + "\n");
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned int mode)
{
    if (path.empty() || path.back() == '/')
        return failed(path, "it names a folder, not a file", 0);
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0)
        return failed(path, whyNoTemporary(errno), errno);
    const char* step = nullptr;
    if (!writeAll(fd, static_cast<const char*>(data), size) || fsync(fd) != 0)
        step = errno == ENOSPC || errno == EDQUOT ? "there is no room for it" : "its bytes could not be written";
    else if (fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0)
        step = "its permissions could not be set";
    // Renamed while still locked, so no sweep takes it away first.
    else if (std::rename(temporary.c_str(), path.c_str()) != 0)
        step = errno == EISDIR ? "a folder is in its place" : "it could not be put in its place";
    const int error = errno;
    if (step)
        ::unlink(temporary.c_str());
    // Its bytes are on disk already (fsync said so): the close has nothing left to report.
    ::close(fd);
    if (step)
        return failed(path, step, error);
    if (!syncFolder(folderOf(path)))
        return failed(path, "its folder could not be flushed to disk", errno);
    {
        std::lock_guard<std::mutex> lock(failuresMutex());
        toldFailures().erase(path);
    }
    // What killed writers of this file left goes with the next save that lands.
    removeStaleTemporaryFiles(path);
    return true;
}

void removeStaleTemporaryFiles(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty())
        return;
    DIR* dir = opendir(folderOf(path).c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (isTemporaryName(name, base))
            removeIfStale(dirfd(dir), entry->d_name);
    }
    closedir(dir);
}

RegularFileReader::~RegularFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFileReader::open(const std::string& path, size_t maxSize, FileAccess access)
{
    clearReadError();
    if (m_fd >= 0)
        ::close(m_fd);
    m_size = 0;
    const bool owned = access == FileAccess::Private;
    // Non-blocking so that opening a FIFO cannot hang; it is then refused as not regular.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (owned ? O_NOFOLLOW : 0));
    if (m_fd < 0)
        return refuse(errno == ENOENT ? "not found" : owned && errno == ELOOP ? "a link" : "cannot be opened");
    struct stat info;
    bool ok = fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok)
        refuse("not a regular file");
    // O_NOFOLLOW stops a symbolic link only: a second name may be a hard link to a file
    // outside the folder, which is neither read nor made owner-only here.
    else if (owned && info.st_nlink > 1)
        ok = refuse("linked elsewhere");
    else if (owned && info.st_uid != geteuid())
        ok = refuse("owned by another user");
    else if (static_cast<unsigned long long>(info.st_size) > maxSize)
        ok = refuse("larger than " + std::to_string(maxSize) + " bytes");
    // Through the descriptor: the file checked is the file changed.
    else if (owned && (info.st_mode & 077) != 0 && fchmod(m_fd, info.st_mode & 0700) != 0)
        ok = refuse("open to others");
    if (!ok) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_size = static_cast<size_t>(info.st_size);
    return true;
}

size_t RegularFileReader::read(void* into, size_t length)
{
    size_t done = 0;
    while (m_fd >= 0 && done < length) {
        ssize_t n = ::read(m_fd, static_cast<char*>(into) + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

namespace {

bool readWholeFile(const std::string& path, size_t maxSize, FileAccess access, std::string& out)
{
    out.clear();
    RegularFileReader file;
    if (!file.open(path, maxSize, access))
        return false;
    out.resize(file.size());
    // A file that shrank meanwhile: keep what was there.
    out.resize(file.read(&out[0], out.size()));
    return true;
}

} // namespace

bool readRegularFile(const std::string& path, size_t maxSize, std::string& out)
{
    return readWholeFile(path, maxSize, FileAccess::Shared, out);
}

bool readPrivateFile(const std::string& path, size_t maxSize, std::string& out)
{
    return readWholeFile(path, maxSize, FileAccess::Private, out);
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace host
