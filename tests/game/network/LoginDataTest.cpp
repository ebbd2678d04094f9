/*
 * Tests LoginData, the cached sign-in identity that is stored as a property list at
 * LoginData::getFilePath() inside the fixture's fresh folders. The fixture pins the device
 * identity, so a missing, refused or unreadable cache falls back to a known uid with platform
 * QUV_PLATFORM_AD. Each test writes the cache, either through cacheData or by hand with plist, and
 * reads it back with readCache. It then checks the platform, uid, nickname and isLoaded, and also
 * the file's permission bits and what happens when a folder or a symbolic link stands at the cache
 * path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Helper/QuvUtils.h"
#include "LogCapture.h"
#include "NetworkFixture.h"
#include "Network/LoginData.h"
#include "TempFolders.h"
#include "host/Paths.h"

namespace {

class LoginDataTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // Every fallback uid then equals kDevice instead of the machine's own identity. TearDown
        // clears the provider so the override does not reach other suites.
        QuvUtils::setDeviceIdentityProvider([] { return QuvDeviceIdentity(0, std::string(kDevice)); });
    }
    void TearDown() override
    {
        QuvUtils::setDeviceIdentityProvider(nullptr);
        NetworkFixture::TearDown();
    }
    static constexpr const char* kDevice = "A1B2C3D4-0000-4000-8000-00000000BEEF";
};

// Builds a cache file by hand with the three keys readCache reads. The platform is the enum's
// number as text: the cases below read "1" as QUV_PLATFORM_MAC and "2" as QUV_PLATFORM_QQ.
std::string plist(const std::string& platform, const std::string& uid, const std::string& nickname)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>PLATFORM_TYPE</key><string>" + platform + "</string>"
           "<key>PLATFORM_UID</key><string>" + uid + "</string>"
           "<key>PLATFORM_NICKNAME</key><string>" + nickname + "</string></dict></plist>\n";
}

TEST_F(LoginDataTest, WithoutAFileTheDeviceIsTheIdentity)
{
    LoginData data;
    // With no file, readCache leaves isLoaded false, and the getters answer from the pinned device
    // identity.
    data.readCache();
    EXPECT_FALSE(data.isLoaded());
    EXPECT_EQ(data.getPlatform(), QUV_PLATFORM_AD);
    EXPECT_EQ(data.getUid(), kDevice);

    // A debug device overrides the provider. A freshly built LoginData already reports it, without
    // any readCache. The next line restores the default so that later tests see the provider
    // again.
    QuvUtils::setDebugDevice(true, "debug-device");
    EXPECT_EQ(LoginData().getUid(), "debug-device");
    QuvUtils::setDebugDevice(false, QuvUtils::defaultDebugDeviceIdentifier());
}

TEST_F(LoginDataTest, CachedIdentitySurvivesAndStaysPrivate)
{
    LoginData written;
    ASSERT_TRUE(written.cacheData(QUV_PLATFORM_WEIBO, "123", "name"));
    struct stat info;
    // cacheData creates the file with owner read and write only, 0600, because it holds the
    // account's credential.
    ASSERT_EQ(stat(LoginData::getFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    LoginData read;
    read.readCache();
    EXPECT_TRUE(read.isLoaded());
    EXPECT_EQ(read.getPlatform(), QUV_PLATFORM_WEIBO);
    EXPECT_EQ(read.getUid(), "123");
    EXPECT_EQ(read.getNickname(), "name");

    // Read once: a changed file is not read again.
    written.cacheData(QUV_PLATFORM_QQ, "456", "other");
    // The same object has already loaded, so this second readCache keeps the first values and does
    // not see the rewritten file.
    read.readCache();
    EXPECT_EQ(read.getUid(), "123");
}

// A login that cannot be cached is told once, by the writer, naming the file and why.
TEST_F(LoginDataTest, ACacheThatCannotBeWrittenIsToldOnce)
{
    const std::string path = LoginData::getFilePath();
    ASSERT_TRUE(host::Paths::makeDirs(path));  // a folder in its place
    testsupport::LogCapture log;
    // cacheData returns false and logs one line, quoting the path and giving the system's reason
    // text.
    EXPECT_FALSE(LoginData().cacheData(QUV_PLATFORM_WEIBO, "123", "name"));
    EXPECT_EQ(log.text, "could not save \"" + path + "\": a folder is in its place (Is a directory)\n");
}

// The cached login is the account's credential: one left open to others is read and
// made owner-only; a link out of the folder is not read, its target left as it was.
TEST_F(LoginDataTest, CacheIsReadOnlyAsItsOwnOwnerOnlyFile)
{
    const std::string path = LoginData::getFilePath();
    testsupport::writeFile(path, plist("5", "weibo-uid", "Lan"));
    // Opens the file to everyone. readCache must still load it and then narrow it to 0600. The
    // lstat below checks the file itself, not the target of a link.
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    LoginData open;
    open.readCache();
    EXPECT_TRUE(open.isLoaded());
    EXPECT_EQ(open.getUid(), "weibo-uid");
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string outside = path + ".elsewhere";
    // Moves the real cache aside and puts a symbolic link at the cache path. readCache must refuse
    // the link and fall back to kDevice, and must leave the target's 0644 mode and its contents as
    // they were.
    ASSERT_EQ(rename(path.c_str(), outside.c_str()), 0);
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
    LoginData linked;
    linked.readCache();
    EXPECT_FALSE(linked.isLoaded());
    EXPECT_EQ(linked.getUid(), kDevice);
    ASSERT_EQ(stat(outside.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(testsupport::readFile(outside), plist("5", "weibo-uid", "Lan"));
}

TEST_F(LoginDataTest, FileCases)
{
    struct Case {
        std::string file;
        QUV_PLATFORM platform;
        std::string uid;
        std::string nickname;
        bool loaded;
    };
    const std::string device = kDevice;
    // An empty dict still counts as loaded but gives the device uid. A file that is not a property
    // list, or one whose root is not a dict, leaves isLoaded false. A missing type reads as
    // QUV_PLATFORM_AD and keeps the uid.
    const Case cases[] = {
        // Only the social platforms keep a nickname.
        {plist("1", "mac-uid", "x"), QUV_PLATFORM_MAC, "mac-uid", "", true},
        {plist("2", "qq-uid", "Wang"), QUV_PLATFORM_QQ, "qq-uid", "Wang", true},
        {"<plist version=\"1.0\"><dict><key>PLATFORM_UID</key><string>u</string></dict></plist>", QUV_PLATFORM_AD, "u", "",
         true},
        {"<plist version=\"1.0\"><dict></dict></plist>", QUV_PLATFORM_AD, device, "", true},
        {"not a property list", QUV_PLATFORM_AD, device, "", false},
        {"<plist version=\"1.0\"><array/></plist>", QUV_PLATFORM_AD, device, "", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file and reads it with a new LoginData, because an object
        // reads its cache only once.
        testsupport::writeFile(LoginData::getFilePath(), c.file);
        LoginData data;
        data.readCache();
        EXPECT_EQ(data.isLoaded(), c.loaded) << c.file;
        EXPECT_EQ(data.getPlatform(), c.platform) << c.file;
        EXPECT_EQ(data.getUid(), c.uid) << c.file;
        EXPECT_EQ(data.getNickname(), c.nickname) << c.file;
    }
}

} // namespace
