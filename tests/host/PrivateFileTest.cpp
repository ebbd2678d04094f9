// The program's private files (identity, session, login, settings) are read only as
// themselves and kept owner-only, whatever an earlier run or another program left.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>

#include "TempFolders.h"
#include "host/AtomicFile.h"
#include "host/ReadError.h"
#include "host/UserDefaults.h"

namespace {

// Permission bits of the entry itself (a link's own, not its target's); 0 when missing.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

bool isLink(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

TEST(PrivateFile, OpenToOthersIsMadeOwnerOnlyAndALinkIsNeverFollowed)
{
    testsupport::TempFolders temp;
    const std::string file = temp.data() + "private";
    std::string bytes;

    // Made readable, then writable by everyone: read, and owner-only from then on.
    for (const mode_t open : {mode_t(0644), mode_t(0666), mode_t(0640), mode_t(0777)}) {
        ASSERT_TRUE(testsupport::writeFile(file, "kept"));
        ASSERT_EQ(chmod(file.c_str(), open), 0);
        ASSERT_TRUE(host::readPrivateFile(file, 64, bytes)) << std::oct << open;
        EXPECT_EQ(bytes, "kept");
        EXPECT_EQ(modeOf(file) & 077, 0u) << std::oct << open;
        EXPECT_EQ(modeOf(file) & 0600, 0600u) << std::oct << open;
    }
    // A shared reader leaves the bits as they are.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_TRUE(host::readRegularFile(file, 64, bytes));
    EXPECT_EQ(modeOf(file), 0644u);

    // A link out of the folder is refused, its target neither read nor changed.
    const std::string outside = temp.root() + "outside";
    ASSERT_TRUE(testsupport::writeFile(outside, "someone else's"));
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), file.c_str()), 0);
    EXPECT_FALSE(host::readPrivateFile(file, 64, bytes));
    EXPECT_EQ(host::readError(), "a link");
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(modeOf(outside), 0644u);
    EXPECT_EQ(testsupport::readFile(outside), "someone else's");

    // What held for every read holds for a private one too.
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(mkfifo(file.c_str(), 0666), 0);
    EXPECT_FALSE(host::readPrivateFile(file, 64, bytes));  // and does not wait for a writer
    EXPECT_EQ(host::readError(), "not a regular file");
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_TRUE(testsupport::writeFile(file, std::string(65, 'x')));
    EXPECT_FALSE(host::readPrivateFile(file, 64, bytes));
    EXPECT_EQ(host::readError(), "larger than 64 bytes");
    EXPECT_FALSE(host::readPrivateFile(temp.data() + "none", 64, bytes));
    EXPECT_EQ(host::readError(), "not found");
}

// Refused with the reason before anything of the file is read or changed; a shared read
// still reads it, and a save replaces the folder's name only, never writing through it.
void expectLeftAlone(const std::string& file, const std::string& reason)
{
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const std::string held = testsupport::readFile(file);
    std::string bytes = "stale";
    EXPECT_FALSE(host::readPrivateFile(file, 64, bytes));
    EXPECT_EQ(host::readError(), reason);
    EXPECT_TRUE(bytes.empty());
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(testsupport::readFile(file), held);
    EXPECT_TRUE(host::readRegularFile(file, 64, bytes));
    EXPECT_EQ(bytes, held);
    EXPECT_EQ(modeOf(file), before.st_mode & 07777);

    ASSERT_TRUE(host::writeFileAtomically(file, "mine", 4, 0600));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_TRUE(host::readPrivateFile(file, 64, bytes));
    EXPECT_EQ(bytes, "mine");
}

// O_NOFOLLOW stops a symbolic link only: a hard link in the folder to a file outside it
// must not make that file owner-only nor be read as the program's own.
TEST(PrivateFile, AHardLinkToAFileOutsideIsNeitherReadNorChanged)
{
    testsupport::TempFolders temp;
    const std::string file = temp.data() + "private";
    const std::string outside = temp.root() + "outside";
    ASSERT_TRUE(testsupport::writeFile(outside, "someone else's"));
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(link(outside.c_str(), file.c_str()), 0);
    expectLeftAlone(file, "linked elsewhere");
    EXPECT_EQ(testsupport::readFile(outside), "someone else's");
    EXPECT_EQ(modeOf(outside), 0644u);
}

TEST(PrivateFile, AFileOfAnotherUserIsNeitherReadNorChanged)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    testsupport::TempFolders temp;
    const std::string file = temp.data() + "private";
    ASSERT_TRUE(testsupport::writeFile(file, "someone else's"));
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    expectLeftAlone(file, "owned by another user");
}

// The settings store holds the login: one left open to others is read and made
// owner-only; one that is a link is not read, and the first save replaces the link
// with a file of its own.
TEST(PrivateFile, SettingsStoreIsReadOnlyAsItsOwnOwnerOnlyFile)
{
    testsupport::TempFolders temp;
    const std::string path = temp.data() + "store.plist";
    {
        host::UserDefaults store(path);
        store.setObject("login", host::PlistValue::makeString("u-1"));
        ASSERT_TRUE(store.flush());
    }
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    {
        host::UserDefaults store(path);
        ASSERT_NE(store.object("login"), nullptr);
        EXPECT_EQ(store.object("login")->text, "u-1");
        EXPECT_EQ(store.takeLoadError(), "");
    }
    EXPECT_EQ(modeOf(path), 0600u);

    const std::string outside = temp.root() + "outside.plist";
    ASSERT_EQ(rename(path.c_str(), outside.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
    const std::string before = testsupport::readFile(outside);
    {
        host::UserDefaults store(path);
        EXPECT_EQ(store.object("login"), nullptr);
        EXPECT_EQ(store.takeLoadError(), "a link");
        store.setObject("login", host::PlistValue::makeString("u-2"));
        ASSERT_TRUE(store.flush());
    }
    EXPECT_FALSE(isLink(path));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(testsupport::readFile(outside), before);
}

} // namespace
