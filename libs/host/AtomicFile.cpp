#include "host/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size, unsigned int mode)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 && writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool readRegularFile(const std::string& path, size_t maxSize, std::string& out)
{
    out.clear();
    clearReadError();
    // Non-blocking so that opening a FIFO cannot hang; it is then refused as not regular.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse(errno == ENOENT ? "not found" : "cannot be opened");
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok)
        refuse("not a regular file");
    else if (static_cast<unsigned long long>(info.st_size) > maxSize)
        ok = refuse("larger than " + std::to_string(maxSize) + " bytes");
    if (ok) {
        out.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::read(fd, &out[done], out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;  // the file shrank meanwhile: keep what was there
            done += static_cast<size_t>(n);
        }
        out.resize(done);
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace host
