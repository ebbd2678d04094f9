// A file's stamp vouches for what was read after it only while the file is the same one
// with the same size and times, written long enough before the stamp was taken.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "TempFolders.h"
#include "host/FileStamp.h"

namespace {

using host::FileStamp;

TEST(FileStamp, VouchesForAnOldFileUntilAnythingChangesIt)
{
    testsupport::TempFolders temp;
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
        ASSERT_TRUE(testsupport::backdate(file));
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
