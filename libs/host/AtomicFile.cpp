#include "host/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/ReadError.h"

namespace host {
namespace {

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

// The one temporary file writeFileAtomically uses for path.
std::string temporaryFileFor(const std::string& path) { return path + ".tmp"; }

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

// Whether the open file is still the one the name gives: a lock taken on it means nothing
// for the name once another writer has renamed it away.
bool stillNamed(int fd, const std::string& path, struct stat& opened)
{
    struct stat named {};
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Opens the temporary file, owner-only and empty, locked for this writer alone. Another
// writer of the same file (a thread, or a second copy of the program) holds the lock until
// it has renamed its file into place, and this one waits for it: taking its file away
// instead would let it rename this writer's half-written one. One left by a killed writer
// holds no lock and is reused; anything else by that name is cleared away.
int openTemporary(const std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Non-blocking: a pipe by that name must not hold the writer up.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0) {
            if ((errno == ELOOP || errno == ENXIO) && ::unlink(temporary.c_str()) == 0)
                continue;
            return -1;
        }
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat opened {};
        const bool current = locked == 0 && stillNamed(fd, temporary, opened);
        if (current && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_uid == geteuid() &&
            fchmod(fd, 0600) == 0 && ftruncate(fd, 0) == 0)
            return fd;
        if (current)
            ::unlink(temporary.c_str());
        ::close(fd);
        if (locked != 0)
            return -1;
    }
    return -1;
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned int mode)
{
    if (path.empty() || path.back() == '/')
        return false;
    const std::string temporary = temporaryFileFor(path);
    const int fd = openTemporary(temporary);
    if (fd < 0)
        return false;
    // Renamed while still locked: the next writer opens the name afresh.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0 &&
              fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 &&
              std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    ok = (::close(fd) == 0) && ok;
    return ok && syncFolder(folderOf(path));
}

void removeStaleTemporaryFiles(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    // Only a file no writer holds: one still being written is that writer's to rename.
    const std::string temporary = temporaryFileFor(path);
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP)
            ::unlink(temporary.c_str());
    } else {
        struct stat opened {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, temporary, opened))
            ::unlink(temporary.c_str());
        ::close(fd);
    }
    // Earlier versions named them base + ".tmp-" + six random characters.
    const std::string prefix = base + ".tmp-";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlinkat(dirfd(dir), name.c_str(), 0);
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
