#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "LogCapture.h"
#include "NormalUser.h"
#include "TempFolders.h"
#include "host/DeviceIdentifier.h"
#include "host/Paths.h"

namespace {

bool isUuid4(const std::string& text)
{
    if (text.size() != 36 || text[14] != '4')
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (dash ? c != '-' : !(std::isdigit(c) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

TEST(DeviceIdentifier, MadeOnceKeptPrivateAndReadBack)
{
    testsupport::TempFolders folders;
    const std::string file = folders.data() + "device_identifier";
    const std::string made = host::deviceIdentifier();
    EXPECT_TRUE(isUuid4(made)) << made;
    EXPECT_EQ(host::deviceIdentifier(), made);
    EXPECT_EQ(testsupport::readFile(file), made);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // What the folder keeps is the identity, as a later launch finds it.
    testsupport::writeFile(file, "0a1b2c3d-0000-4000-8000-00000000beef\n");
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");

    // A damaged or lost file is written again with the identity this run knows.
    testsupport::writeFile(file, "not an identifier");
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");
    std::remove(file.c_str());
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");
    EXPECT_EQ(testsupport::readFile(file), "0a1b2c3d-0000-4000-8000-00000000beef");
}

// An identity file left open to others is kept, made owner-only as a new one is made;
// what is not the folder's own private file holding an identity (a link out of the
// folder, a FIFO, an empty, huge or damaged file) is replaced by one, and whatever a
// link named is left as it was.
TEST(DeviceIdentifier, KeptOnlyInAPrivateFileOfItsOwn)
{
    const std::string kept = "0A1B2C3D-0000-4000-8000-00000000BEEF";
    const struct {
        const char* what;
        std::function<void(const std::string& file, const std::string& outside)> make;
        bool keeps;
    } cases[] = {
        {"open to all", [&](const std::string& file, const std::string&) {
             testsupport::writeFile(file, kept);
             chmod(file.c_str(), 0666);
         }, true},
        {"readable by others", [&](const std::string& file, const std::string&) {
             testsupport::writeFile(file, kept + "\n");
             chmod(file.c_str(), 0644);
         }, true},
        {"link out of the folder", [&](const std::string& file, const std::string& outside) {
             testsupport::writeFile(outside, kept);
             chmod(outside.c_str(), 0644);
             EXPECT_EQ(symlink(outside.c_str(), file.c_str()), 0);
         }, false},
        {"fifo", [](const std::string& file, const std::string&) { EXPECT_EQ(mkfifo(file.c_str(), 0666), 0); }, false},
        {"empty", [](const std::string& file, const std::string&) { testsupport::writeFile(file, ""); }, false},
        {"huge", [&](const std::string& file, const std::string&) {
             testsupport::writeFile(file, std::string(1 << 20, 'A'));
         }, false},
        {"not UTF-8", [](const std::string& file, const std::string&) {
             testsupport::writeFile(file, "\xff\xfe\x00\x80");
         }, false},
    };
    for (const auto& c : cases) {
        testsupport::TempFolders folders;
        host::Paths::makeDirs(folders.data());
        const std::string file = folders.data() + "device_identifier";
        const std::string outside = folders.root() + "elsewhere";
        c.make(file, outside);
        const std::string identity = host::deviceIdentifier();
        if (c.keeps)
            EXPECT_EQ(identity, kept) << c.what;
        else
            EXPECT_TRUE(isUuid4(identity) && identity != kept) << c.what << ": " << identity;
        struct stat info;
        ASSERT_EQ(lstat(file.c_str(), &info), 0) << c.what;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << c.what;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
        EXPECT_EQ(testsupport::readFile(file).substr(0, 36), identity) << c.what;
        EXPECT_EQ(host::deviceIdentifier(), identity) << c.what;
        if (stat(outside.c_str(), &info) == 0) {
            EXPECT_EQ(info.st_mode & 0777, 0644u) << c.what;
            EXPECT_EQ(testsupport::readFile(outside), kept) << c.what;
        }
    }
}

TEST(DeviceIdentifier, StaysTheSameWhenItCannotBeSaved)
{
    testsupport::TempFolders folders;
    // A data folder below a plain file can never be made.
    testsupport::writeFile(folders.root() + "plain", "x");
    host::Paths::setDataDir(folders.root() + "plain/data/");
    testsupport::LogCapture log;
    const std::string first = host::deviceIdentifier();
    EXPECT_TRUE(isUuid4(first)) << first;
    EXPECT_EQ(host::deviceIdentifier(), first);
    // A new device at every start: told, once.
    EXPECT_EQ(log.text, "could not save \"" + folders.root() +
                            "plain/data/device_identifier\": its folder does not exist (Not a directory)\n");
}

// A temporary file left by another user's run (one under sudo killed mid-save), or one
// this user cannot open, neither stops the identity being kept nor makes the next start,
// which knows only the file, a new device.
TEST(DeviceIdentifier, KeptBesideLeftoversItCannotOpen)
{
    testsupport::TempFolders folders;
    ASSERT_TRUE(host::Paths::makeDirs(folders.data()));
    const std::string file = folders.data() + "device_identifier";
    for (const char* suffix : {".tmp", ".tmp-Ab12Cd"}) {
        ASSERT_TRUE(testsupport::writeFile(file + suffix, "stale"));
        ASSERT_EQ(chmod((file + suffix).c_str(), 0), 0);
    }
    const bool ran = testsupport::asNormalUser({folders.root(), folders.data()}, [&] {
        const std::string first = host::deviceIdentifier();
        EXPECT_TRUE(isUuid4(first)) << first;
        EXPECT_EQ(testsupport::readFile(file), first);
        // This process remembers the identity of one folder only: elsewhere and back, it
        // reads the file, as the next start does.
        host::Paths::setDataDir(folders.root() + "elsewhere/");
        host::deviceIdentifier();
        host::Paths::setDataDir(folders.data());
        EXPECT_EQ(host::deviceIdentifier(), first);
    });
    if (!ran)
        GTEST_SKIP() << "no user but root to run as";
}

} // namespace
