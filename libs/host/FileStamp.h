#pragma once

#include <string>

namespace host {

// What tells one version of a file from another without reading it: the file it is
// (device, inode) with its size and times, and when it was taken. Callers stamp a file
// before reading it and keep the stamp with what they read.
struct FileStamp {
    // Times of a file written this close to a check may not tell two versions apart:
    // some file systems keep them to a second or two, others tick with a coarse clock.
    static constexpr long long kRacyNs = 2000000000;

    bool valid = false;  // the file was there to stamp
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;
    long long takenNs = 0;  // the real time just before the file was looked at

    static FileStamp of(const std::string& path);

    // Whether the file, stamped again as `now`, still holds what was read after this
    // stamp: the same file with the same size and times to the nanosecond, both times
    // older than kRacyNs when this stamp was taken. Otherwise read the file again. The
    // change time is waited for too: a rewrite that puts the old modification time back
    // moves it, but where times tick coarsely, to the same tick it had when the rewrite
    // comes within one tick of the last change.
    bool unchangedAt(const FileStamp& now) const;

    // Moves the clock stamps are taken on ahead of the real time by `ns` (0 puts it
    // back), so that a file written however recently counts as old. For tests and
    // benchmarks, which read files they have just written as a program reads files
    // shipped long before; a rewrite must then show in the file's size or times.
    static void setClockAhead(long long ns);
};

} // namespace host
