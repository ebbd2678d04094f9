/*
 * Records a file's identity, size and nanosecond times with the real time taken just before the
 * stat, so unchangedAt can compare two stamps; setClockAhead shifts every taken time.
 */
#include "host/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

namespace host {

namespace {

long long nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec; }

long long s_clockAhead = 0;

} // namespace

FileStamp FileStamp::of(const std::string& path)
{
    FileStamp stamp;
    // On the clock file times are taken from, before the look: a write after it shows.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    stamp.takenNs = nanoseconds(now) + s_clockAhead;
    struct stat info;
    // A failed stat leaves valid false, so unchangedAt answers false with this stamp on either
    // side.
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.valid = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    return stamp;
}

bool FileStamp::unchangedAt(const FileStamp& now) const
{
    // Example: modified at 10.0 s and taken at 11.5 s fails, since 10.0 + 2 is not below 11.5.
    return valid && now.valid && device == now.device && inode == now.inode && size == now.size &&
           modifiedNs == now.modifiedNs && changedNs == now.changedNs && modifiedNs + kRacyNs < takenNs &&
           changedNs + kRacyNs < takenNs;
}

void FileStamp::setClockAhead(long long ns) { s_clockAhead = ns; }

} // namespace host
