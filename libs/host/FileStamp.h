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
    // stamp: the same file with the same size and times to the nanosecond, and written
    // (by its modification time) longer than kRacyNs before this stamp was taken. The
    // change time is compared, not waited for: nothing sets it back, so a rewrite that
    // puts the old modification time back still moves it. Otherwise read the file again.
    bool unchangedAt(const FileStamp& now) const;
};

} // namespace host
