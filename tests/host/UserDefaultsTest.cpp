/*
 * Tests the standard settings store. Its values survive a reload from its file after a flush, at
 * normal exit, and after persistStandard or resetStandard, and its path follows the data folder
 * after a reset. A file that is unreadable, or whose root is not a dictionary, starts the store
 * empty and is left as it is until a change is flushed. The fixture resets the shared standard
 * store around each test so no test sees another's values. Each check reopens the file through a
 * separate UserDefaults on the same path.
 */
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "LogCapture.h"
#include "TempFolders.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/UserDefaults.h"

using host::PlistValue;
using host::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::resetStandard(); }
    void TearDown() override { UserDefaults::resetStandard(); }

    // data() is joined to the file name with no separator, so it must already end in one, as the
    // "elsewhere/" folder below does.
    std::string storePath() const { return temp.data() + UserDefaults::standardFileName(); }

    testsupport::TempFolders temp;
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartAfterFlush)
{
    UserDefaults& store = UserDefaults::standard();
    EXPECT_EQ(store.path(), storePath());
    EXPECT_EQ(store.object("k"), nullptr);
    store.setObject("flag", PlistValue::makeBoolean(true));
    store.setObject("count", PlistValue::makeInteger(-3));
    store.setObject("name", PlistValue::makeString("pilot"));
    // Set and then removed before the flush, so the file must not hold it at all.
    store.setObject("gone", PlistValue::makeString("x"));
    store.removeObject("gone");
    EXPECT_TRUE(store.flush());

    UserDefaults fresh(storePath());
    ASSERT_NE(fresh.object("flag"), nullptr);
    EXPECT_EQ(fresh.object("flag")->type, PlistValue::Type::Boolean);
    EXPECT_TRUE(fresh.object("flag")->boolean);
    EXPECT_EQ(fresh.object("count")->integer, -3);
    EXPECT_EQ(fresh.object("name")->text, "pilot");
    EXPECT_EQ(fresh.object("gone"), nullptr);
}

TEST_F(UserDefaultsTest, NormalExitPersistsUnflushedValues)
{
    // EXPECT_EXIT runs the block in a child process, and the value is never flushed there, so the
    // parent finds it only if exiting the child writes the store.
    EXPECT_EXIT(
        {
            UserDefaults::standard().setObject("late", PlistValue::makeInteger(77));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    UserDefaults fresh(storePath());
    ASSERT_NE(fresh.object("late"), nullptr);
    EXPECT_EQ(fresh.object("late")->integer, 77);
}

TEST_F(UserDefaultsTest, ShellHookAndResetPersist)
{
    UserDefaults::standard().setObject("a", PlistValue::makeInteger(1));
    UserDefaults::persistStandard();  // going to the background
    EXPECT_EQ(UserDefaults(storePath()).object("a")->integer, 1);

    UserDefaults::standard().setObject("b", PlistValue::makeInteger(2));
    // The reset writes the pending "b" before dropping the store, since the rebuilt store reads it
    // back from the file.
    UserDefaults::resetStandard();
    ASSERT_NE(UserDefaults::standard().object("b"), nullptr);
    EXPECT_EQ(UserDefaults::standard().object("a")->integer, 1);
    UserDefaults::persistStandard();
    UserDefaults::resetStandard();
    UserDefaults::persistStandard();  // nothing to flush: harmless
}

TEST_F(UserDefaultsTest, StoreFollowsTheDataFolderAfterReset)
{
    UserDefaults::standard().setObject("here", PlistValue::makeInteger(1));
    UserDefaults::resetStandard();
    std::string elsewhere = temp.root() + "elsewhere/";
    // The data folder changes after the reset, so the next standard() builds its store in the new
    // folder, where "here" was never saved.
    host::Paths::setDataDir(elsewhere);
    EXPECT_EQ(UserDefaults::standard().path(), elsewhere + UserDefaults::standardFileName());
    EXPECT_EQ(UserDefaults::standard().object("here"), nullptr);
}

TEST_F(UserDefaultsTest, CorruptOrForeignFileStartsEmptyAndIsReplacedOnFlush)
{
    // One content is not a property list at all; the other is a list whose root is an array rather
    // than a dictionary.
    for (const std::string& content : {std::string("not a list"), std::string("<plist><array/></plist>")}) {
        testsupport::writeFile(storePath(), content);
        UserDefaults store(storePath());
        EXPECT_EQ(store.object("k"), nullptr);
        EXPECT_TRUE(store.flush());  // nothing changed: the file is left as it is
        EXPECT_EQ(testsupport::readFile(storePath()), content);
        store.setObject("k", PlistValue::makeInteger(5));
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(UserDefaults(storePath()).object("k")->integer, 5);
    }
}

TEST_F(UserDefaultsTest, FlushRecreatesARemovedFolderAndReportsFailure)
{
    std::string folder = temp.root() + "gone/";
    UserDefaults store(folder + "s.plist");
    store.setObject("k", PlistValue::makeInteger(1));
    EXPECT_TRUE(store.flush());
    // The folder is removed after a successful flush, and the next flush must make it again.
    testsupport::removeTree(folder);
    store.setObject("k", PlistValue::makeInteger(2));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefaults(folder + "s.plist").object("k")->integer, 2);

    testsupport::writeFile(temp.root() + "file", "x");
    UserDefaults blocked(temp.root() + "file/s.plist");  // its folder is a file
    blocked.setObject("k", PlistValue::makeInteger(1));
    // Told once, by the writer: not again by the store, nor at every later flush.
    testsupport::LogCapture log;
    EXPECT_FALSE(blocked.flush());
    EXPECT_FALSE(blocked.flush());
    EXPECT_EQ(log.text, "could not save \"" + temp.root() + "file/s.plist\": its folder does not exist (Not a directory)\n");
}

} // namespace

namespace {

// Returns the permission bits including setuid, setgid and sticky, or 0 when stat fails, so a
// missing path never equals 0600 or 0700.
mode_t permissionsOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Collects full paths of entries starting with base + ".tmp", which covers both the bare ".tmp"
// name and suffixed ones. A folder that cannot be opened gives an empty list.
std::vector<std::string> temporaryFilesIn(const std::string& dir, const std::string& base)
{
    std::vector<std::string> found;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr) {
        const std::string name = e->d_name;
        if (name.compare(0, base.size() + 4, base + ".tmp") == 0)
            found.push_back(dir + name);
    }
    if (d)
        closedir(d);
    return found;
}

// The store will hold the login: its folder is made owner-only and the file written
// owner-only, whatever the umask.
TEST_F(UserDefaultsTest, StoreIsOwnerOnlyInAnOwnerOnlyFolder)
{
    // With a zero umask, any owner-only bits must come from the store itself; the old mask is
    // restored once the flush is done.
    const mode_t before = umask(0);
    const std::string parent = temp.root() + "fresh/";
    host::Paths::setDataDir(parent + "data");
    UserDefaults::standard().setObject("token", PlistValue::makeString("secret"));
    EXPECT_TRUE(UserDefaults::standard().flush());
    umask(before);
    EXPECT_EQ(permissionsOf(parent), 0700u);
    EXPECT_EQ(permissionsOf(parent + "data/"), 0700u);
    EXPECT_EQ(permissionsOf(parent + "data/" + UserDefaults::standardFileName()), 0600u);
    // Points the data folder back at the fixture's folder for the tests that follow.
    host::Paths::setDataDir(temp.data());
}

// Saves killed at any moment leave at most one temporary file, owner-only: a store
// removes what killed saves left when it opens (the fixed name of the last version's
// too), as each save that lands does, and reads the last whole save.
TEST_F(UserDefaultsTest, KilledSavesLeaveAtMostOneOwnerOnlyTemporaryFile)
{
    const std::string path = storePath();
    // Each child saves a 4096-byte value in an endless loop, so a kill is likely to land in the
    // middle of a save.
    for (int kill = 0; kill < 20; ++kill) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefaults store(path);
            for (int64_t n = 0;; ++n) {
                store.setObject("n", PlistValue::makeInteger(n));
                store.setObject("pad", PlistValue::makeString(std::string(4096, 'p')));
                store.flush();
                // The pipe is written once, after the first flush, so the parent kills only after
                // one whole save exists.
                if (n == 0 && write(ready[1], "x", 1) != 1)
                    _exit(1);
            }
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        const std::vector<std::string> left = temporaryFilesIn(temp.data(), UserDefaults::standardFileName());
        // Checked after every kill, so files left by earlier kills must be gone, removed by later
        // children opening or saving.
        ASSERT_LE(left.size(), 1u) << kill;
        for (const std::string& file : left)
            EXPECT_EQ(permissionsOf(file), 0600u) << file;
    }
    // Plants the fixed ".tmp" name and a suffixed one, both holding empty dictionaries. Opening
    // must remove both and read the last whole save, which holds "n" and "pad".
    for (const char* suffix : {".tmp", ".tmp-Ab12Cd"})
        ASSERT_TRUE(testsupport::writeFile(path + suffix, "<plist><dict/></plist>"));
    UserDefaults store(path);
    EXPECT_TRUE(temporaryFilesIn(temp.data(), UserDefaults::standardFileName()).empty());
    ASSERT_NE(store.object("n"), nullptr);
    EXPECT_EQ(store.object("pad")->text.size(), 4096u);
}

} // namespace
