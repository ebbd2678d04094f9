#pragma once

#include <string>

namespace host {

// What tells one version of a file from another without reading it: the file it is
// (device, inode) with its size and times.
struct FileStamp {
    // Times of a file written this close to a check may not tell two versions apart:
    // some file systems keep them to a second or two, others tick with a coarse clock.
    static constexpr long long kRacyNs = 2000000000;

    bool valid = false;  // the file was there to stamp
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0, changedNs = 0;

    static FileStamp of(const std::string& path);
    // The real time in nanoseconds, on the clock file times are taken from.
    static long long nowNs();

    // Both stamped, of the same file, unchanged.
    bool sameAs(const FileStamp& other) const;
};

} // namespace host
