// A file's stamp vouches for what was read after it only while the file is the same one
// with the same size and times, written long enough before the stamp was taken.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "TempFolders.h"
#include "host/FileStamp.h"

namespace {

using host::FileStamp;

// The rule on stamps alone, as any file system may give them. Where file times tick
// coarsely, a same-size rewrite that puts the modification time back, within the tick of
// the file's last change, leaves every field as it was: only a stamp taken when both
// times were older than kRacyNs vouches for the file.
TEST(FileStamp, VouchesOnlyWhenBothTimesWereOldAtTheStamp)
{
    constexpr long long kSecond = 1000000000, kTaken = 1800000000 * kSecond, kLongAgo = 3600 * kSecond;
    struct Case {
        const char* file;
        long long modifiedAge, changedAge;  // before the stamp
        bool vouched;
    };
    const Case cases[] = {
        {"shipped long before", kLongAgo, kLongAgo, true},
        {"written just before", 0, 0, false},
        {"its old modification time put back just before", kLongAgo, kSecond / 100, false},
        {"its change time as old as the limit", kLongAgo, FileStamp::kRacyNs, false},
        {"its modification time as old as the limit", FileStamp::kRacyNs, kLongAgo, false},
        {"both just older than the limit", FileStamp::kRacyNs + 1, FileStamp::kRacyNs + 1, true},
    };
    using Change = std::function<void(FileStamp&)>;
    const std::pair<const char*, Change> changes[] = {
        {"gone", [](FileStamp& s) { s.valid = false; }},
        {"another device", [](FileStamp& s) { ++s.device; }},
        {"another file", [](FileStamp& s) { ++s.inode; }},
        {"another size", [](FileStamp& s) { ++s.size; }},
        {"modified", [](FileStamp& s) { ++s.modifiedNs; }},
        {"changed", [](FileStamp& s) { ++s.changedNs; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FileStamp stamp;
        stamp.valid = true;
        stamp.device = 2049;
        stamp.inode = 77;
        stamp.size = 10;
        stamp.modifiedNs = kTaken - c.modifiedAge;
        stamp.changedNs = kTaken - c.changedAge;
        stamp.takenNs = kTaken;
        // Stamped again later with every field as it was: untouched, or rewritten in the tick.
        FileStamp again = stamp;
        again.takenNs = kTaken + 5 * kSecond;
        EXPECT_EQ(stamp.unchangedAt(again), c.vouched);
        for (const auto& change : changes) {
            FileStamp changed = again;
            change.second(changed);
            EXPECT_FALSE(stamp.unchangedAt(changed)) << change.first;
        }
    }
}

// The same on files: kept reads of an old file hold until anything changes it. Its
// change time is now, so the files count as old here; a rewrite puts the old times back.
TEST(FileStamp, VouchesForAnOldFileUntilAnythingChangesIt)
{
    testsupport::TempFolders temp;
    testsupport::FilesCountAsOld old;
    const std::string file = temp.data() + "list";
    const std::string bytes = "sword = 1\n";
    // Another file of the same size, given the old file's times, renamed over it.
    auto replaceWithCopy = [&] {
        const std::string copy = temp.data() + "copy";
        struct stat old;
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        ASSERT_TRUE(testsupport::writeFile(copy, "sword = 3\n"));
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
        ASSERT_EQ(std::rename(copy.c_str(), file.c_str()), 0);
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool unchanged;
    };
    const Case cases[] = {
        {"none", [] {}, true},
        {"read", [&] { EXPECT_EQ(testsupport::readFile(file), bytes); }, true},
        {"rewritten to the same size, its times put back",
         [&] { ASSERT_TRUE(testsupport::rewriteKeepingTimes(file, "sword = 2\n")); }, false},
        {"replaced by a file of the same size and times", replaceWithCopy, false},
        {"its modification time moved", [&] { ASSERT_TRUE(testsupport::backdate(file)); }, false},
        {"grown, its times put back", [&] { ASSERT_TRUE(testsupport::rewriteKeepingTimes(file, bytes + "a")); }, false},
        {"removed", [&] { ASSERT_EQ(std::remove(file.c_str()), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(testsupport::writeFile(file, bytes));
        const FileStamp stamp = FileStamp::of(file);
        ASSERT_TRUE(stamp.valid);
        c.apply();
        EXPECT_EQ(stamp.unchangedAt(FileStamp::of(file)), c.unchanged);
    }
}

// A file written close to its stamp could be written again with the same times, so its
// stamp vouches for nothing, however the file looks later; nor does a missing file's.
TEST(FileStamp, VouchesForNothingWrittenCloseToItOrMissing)
{
    testsupport::TempFolders temp;
    const std::string file = temp.data() + "fresh";
    ASSERT_TRUE(testsupport::writeFile(file, "new"));
    const FileStamp fresh = FileStamp::of(file);
    ASSERT_TRUE(fresh.valid);
    EXPECT_FALSE(fresh.unchangedAt(FileStamp::of(file)));
    EXPECT_FALSE(fresh.unchangedAt(fresh));

    const std::string missing = temp.data() + "missing";
    const FileStamp none = FileStamp::of(missing);
    EXPECT_FALSE(none.valid);
    EXPECT_FALSE(none.unchangedAt(FileStamp::of(missing)));
}

} // namespace
