/*
 * Checks the log line each file reader writes when it refuses input, and that a filename lookup
 * cannot send a resource name outside the searched folders. Each read runs under its own
 * LogCapture, and the captured text is compared in full. The fixture purges the file utilities
 * before and after each test, and resets both settings stores afterwards, so a settings file read
 * here is not reused later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ImageFixtures.h"
#include "LogCapture.h"
#include "TempFolders.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCString.h"
#include "host/Paths.h"
#include "host/UserDefaults.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "support/user_default/CCUserDefault.h"
#include "support/zip_support/ZipUtils.h"

namespace {

using cc::CCFileUtils;

class RefusalLogTest : public ::testing::Test {
protected:
    void SetUp() override { CCFileUtils::purgeFileUtils(); }
    void TearDown() override
    {
        CCFileUtils::purgeFileUtils();
        host::UserDefaults::resetStandard();
        cc::CCUserDefault::purgeSharedUserDefault();
    }
    testsupport::TempFolders temp;
};

// Each reader that refuses a file says so in exactly one line naming the file and why,
// and never quotes what the file holds.
TEST_F(RefusalLogTest, EachRefusalIsOneLineWithTheFileAndTheReason)
{
    // 300 arrays are opened and never closed. The expected reason is depth, not truncation, so the
    // 256 limit is hit before the end of the file is reached.
    std::string deep = "<plist>";
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    const std::string png = fixtures::encodeRgbaPng(4, 4, fixtures::solid(4, 4, {1, 2, 3, 255}));
    const std::string deepList = temp.writeResource("deep.plist", deep);
    // A valid 4×4 PNG minus its last 30 bytes.
    const std::string cutImage = temp.writeResource("cut.png", png.substr(0, png.size() - 30));
    // The marker text lets the exact comparison fail visibly if a log line ever quoted file
    // content.
    const std::string notCcz = temp.writeResource("t.ccz", "SECRET-CONTENT-OF-THE-FILE");
    const std::string settings = temp.data() + host::UserDefaults::standardFileName();
    testsupport::writeFile(settings, "SECRET-CONTENT-OF-THE-FILE");

    // The lambda for "not a CCZ" is the only one that captures, because it alone needs a path at
    // call time; the other paths appear only in the expected lines.
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string line;
    } cases[] = {
        {"missing file",
         [] {
             unsigned long size = 0;
             // A file that is never found is logged under the name as given; refused files that
             // were found are logged under their resolved full path.
             EXPECT_EQ(CCFileUtils::sharedFileUtils()->getFileData("missing.bin", "rb", &size), nullptr);
         },
         "Engine: missing.bin: not found\n"},
        {"deep list", [] { EXPECT_EQ(cc::CCDictionary::createWithContentsOfFile("deep.plist"), nullptr); },
         "Engine: " + deepList + ": property list refused: nested deeper than 256\n"},
        {"cut image",
         [] {
             auto image = cc::CCRefPtr<cc::CCImage>::adopt(new cc::CCImage());
             EXPECT_FALSE(image->initWithImageFile("cut.png"));
         },
         "Engine: " + cutImage + ": not loaded as an image: corrupt or truncated image data\n"},
        {"not a CCZ",
         [&] {
             unsigned char* out = nullptr;
             EXPECT_EQ(cc::ZipUtils::ccInflateCCZFile(notCcz.c_str(), &out), -1);
         },
         "Engine: " + notCcz + ": CCZ refused: not a CCZ container\n"},
        {"unreadable settings", [] { cc::CCUserDefault::sharedUserDefault()->getIntegerForKey("k", 0); },
         "Engine: " + settings + ": settings not read, starting empty: not a well-formed property list\n"},
    };
    // A fresh capture for each case, so every expected line is compared alone.
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        c.read();
        EXPECT_EQ(log.text, c.line) << c.what;
    }
}

// The filename lookup comes from a data file: a name it maps to may not lead out of
// the folders searched, by ".." or by an absolute path.
TEST_F(RefusalLogTest, LookupDictionaryCannotMapOutOfTheResources)
{
    testsupport::writeFile(temp.root() + "outside/secret.txt", "secret");
    const std::string absolute = temp.root() + "outside/secret.txt";
    // Three escapes: a parent step, an absolute path, and a path that enters "a" and then climbs
    // two levels out.
    for (const std::string& target : {std::string("../outside/secret.txt"), absolute, std::string("a/../../x")}) {
        auto lookup = cc::CCRefPtr<cc::CCDictionary>::adopt(new cc::CCDictionary());
        lookup->setObject(cc::CCString::create(target), "hero.png");
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setFilenameLookupDictionary(lookup.get());
        testsupport::LogCapture log;
        unsigned long size = 0;
        EXPECT_EQ(files->getFileData("hero.png", "rb", &size), nullptr) << target;
        // The refused mapping is logged first, then the read ends as not found; both lines use the
        // logical name.
        EXPECT_EQ(log.text, "Engine: hero.png: the filename lookup maps it to a name that is not a safe resource "
                            "name\nEngine: hero.png: not found\n")
            << target;
    }
    // A safe renaming still works.
    temp.writeResource("art/hero-hd.png", "pixels");
    // A mapping into a subfolder is accepted. getFileData returns a new[] buffer of size bytes,
    // which the caller frees with delete[].
    auto lookup = cc::CCRefPtr<cc::CCDictionary>::adopt(new cc::CCDictionary());
    lookup->setObject(cc::CCString::create("art/hero-hd.png"), "hero.png");
    CCFileUtils::sharedFileUtils()->setFilenameLookupDictionary(lookup.get());
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData("hero.png", "rb", &size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "pixels");
    delete[] data;
}

} // namespace
