/*
 * Checks how CCFileUtils resolves names: search and resolution order, its hit cache, the filename
 * lookup dictionary, the missing-file notice and name safety rules. It also checks the platform
 * instance reading real folders. RecordingFileUtils answers existence questions from a set and
 * logs every path asked, so the base class's search order can be read off directly. Both fixtures
 * purge the shared instance and pop the autorelease pool after each test. PlatformFileUtilsTest
 * works on TempFolders with separate resource, data and root folders. Its read helper returns
 * "<null>" on failure and checks that the size was reset to 0.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "LogCapture.h"
#include "TempFolders.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"

using cc::CCFileUtils;
using Strings = std::vector<std::string>;

namespace {

// The base class over a fake platform: records every existence question and answers
// from a set of paths.
class RecordingFileUtils : public CCFileUtils {
public:
    // init() sets the default lists, which hold only the root "".
    RecordingFileUtils() { init(); }
    std::string getWritablePath() override { return "/writable/"; }
    // Records every existence question in order, then answers true only for paths in existing.
    bool isFileExist(const std::string& path) override
    {
        asked.push_back(path);
        return existing.count(path) != 0;
    }

    std::set<std::string> existing;
    Strings asked;
};

class FileUtilsTest : public ::testing::Test {
protected:
    // Purging drops any shared instance a test made, and the pool pop releases objects
    // autoreleased during the test.
    void TearDown() override
    {
        CCFileUtils::purgeFileUtils();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }
    RecordingFileUtils utils;
};

TEST_F(FileUtilsTest, FreshInstanceSearchesTheRootOnce)
{
    EXPECT_EQ(utils.getSearchPaths(), Strings{""});
    EXPECT_EQ(utils.getSearchResolutionsOrder(), Strings{""});
    // When nothing exists, the name comes back unchanged after exactly one question.
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "a.png");
    EXPECT_EQ(utils.asked, Strings{"a.png"});
}

TEST_F(FileUtilsTest, SearchListsAreNormalised)
{
    // setSearchPaths adds a "/" to each non-empty entry and appends the root "" when the list
    // lacks it. An explicit "" keeps its place.
    utils.setSearchPaths({"music", "ios/"});
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"music/", "ios/", ""}));
    utils.setSearchPaths({"", "music"});
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"", "music/"}));
    utils.setSearchPaths({"/abs/dir", "a", "a"});  // absolute kept, duplicates stay
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"/abs/dir/", "a/", "a/", ""}));

    utils.setSearchPaths({"a"});
    utils.addSearchPath("extra");
    // addSearchPath appends after the root, and removeSearchPath matches the name after the same
    // "/" is added.
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"a/", "", "extra/"}));
    utils.removeSearchPath("missing");
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"a/", "", "extra/"}));
    utils.removeSearchPath("a");
    EXPECT_EQ(utils.getSearchPaths(), (Strings{"", "extra/"}));

    utils.setSearchResolutionsOrder({"resources-iphonehd"});
    EXPECT_EQ(utils.getSearchResolutionsOrder(), (Strings{"resources-iphonehd/", ""}));
    utils.setSearchResolutionsOrder({"", "hd/"});
    EXPECT_EQ(utils.getSearchResolutionsOrder(), (Strings{"", "hd/"}));
    // Unlike the setter, addSearchResolutionsOrder appends no "/".
    utils.addSearchResolutionsOrder("sd");  // taken as it is
    EXPECT_EQ(utils.getSearchResolutionsOrder(), (Strings{"", "hd/", "sd"}));
}

TEST_F(FileUtilsTest, EveryResolutionFolderOfOneSearchPathBeforeTheNext)
{
    utils.setSearchPaths({"A", "B"});
    utils.setSearchResolutionsOrder({"R"});
    EXPECT_EQ(utils.fullPathForFilename("x/y.png"), "x/y.png");
    // For each search path in turn, every resolution folder is put between the name's folder and
    // its file name, then the plain name is tried. That gives search paths times (resolutions +
    // root) questions, here 3 * 2 = 6.
    EXPECT_EQ(utils.asked, (Strings{"A/x/R/y.png", "A/x/y.png", "B/x/R/y.png", "B/x/y.png", "x/R/y.png", "x/y.png"}));

    // A miss is not cached: asked again in full.
    utils.asked.clear();
    utils.fullPathForFilename("x/y.png");
    EXPECT_EQ(utils.asked.size(), 6u);

    utils.existing = {"B/x/R/y.png", "x/y.png"};
    utils.asked.clear();
    // The search stops at the first hit, the third question, even though "x/y.png" exists too.
    EXPECT_EQ(utils.fullPathForFilename("x/y.png"), "B/x/R/y.png");
    EXPECT_EQ(utils.asked.size(), 3u);
}

TEST_F(FileUtilsTest, HitsAreCachedUntilACallThatEmptiesTheCache)
{
    utils.existing = {"a.png", "first/a.png"};
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "a.png");

    // Neither adding a path nor a resolution folder empties the cache.
    utils.addSearchPath("/nothing");
    utils.addSearchResolutionsOrder("hd/");
    // Removing the root search path does not empty the cache either.
    utils.removeSearchPath("");
    utils.asked.clear();
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "a.png");
    EXPECT_TRUE(utils.asked.empty());

    // setSearchPaths empties the cache, so the next lookup searches afresh and finds the new path
    // first.
    utils.setSearchPaths({"first"});
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "first/a.png");

    utils.existing = {"a.png"};
    // The cached hit is returned even though the file is gone from existing, until
    // purgeCachedEntries runs.
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "first/a.png");
    utils.purgeCachedEntries();
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "a.png");

    utils.existing = {"sd/a.png", "a.png"};
    // setSearchResolutionsOrder also empties the cache, so the new folder is searched.
    utils.setSearchResolutionsOrder({"sd"});
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "sd/a.png");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedAsTheyAre)
{
    // An absolute name is returned without any existence question, even when no such file exists.
    EXPECT_EQ(utils.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(utils.asked.empty());
    EXPECT_TRUE(utils.isAbsolutePath("/x"));
    EXPECT_FALSE(utils.isAbsolutePath("x/y"));
    EXPECT_FALSE(utils.isAbsolutePath(""));
}

TEST_F(FileUtilsTest, LookupDictionaryTranslatesTheNameAndCachesUnderTheRequest)
{
    cc::CCDictionary* lookup = cc::CCDictionary::create();
    lookup->setObject(cc::CCString::create("b.png"), "a.png");
    lookup->setObject(cc::CCString::create(""), "c.png");
    utils.existing = {"b.png", "c.png"};
    utils.setFilenameLookupDictionary(lookup);
    // Two references: the autorelease one from create and the one taken by
    // setFilenameLookupDictionary.
    EXPECT_EQ(lookup->retainCount(), 2u);

    EXPECT_EQ(utils.fullPathForFilename("a.png"), "b.png");
    // An empty mapping is not used, so the name as requested is searched.
    EXPECT_EQ(utils.fullPathForFilename("c.png"), "c.png");  // empty mapping falls back
    EXPECT_EQ(utils.getNewFilename("a.png"), "b.png");
    EXPECT_EQ(utils.getNewFilename("z.png"), "z.png");

    utils.asked.clear();
    // The hit was cached under the requested name "a.png", so no question is asked.
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "b.png");
    EXPECT_TRUE(utils.asked.empty());

    utils.setFilenameLookupDictionary(nullptr);
    EXPECT_EQ(lookup->retainCount(), 1u);
    // Clearing the dictionary releases it and also empties the cache, otherwise this would still
    // give "b.png".
    EXPECT_EQ(utils.fullPathForFilename("a.png"), "a.png");
}

TEST_F(FileUtilsTest, FullPathFromRelativeFile)
{
    // The relative file's name after its last "/" is replaced by the new name. Without a folder
    // the name comes back alone, and no existence question is asked.
    EXPECT_STREQ(utils.fullPathFromRelativeFile("b.png", "maps/level1.tmx"), "maps/b.png");
    EXPECT_STREQ(utils.fullPathFromRelativeFile("b.png", "level1.tmx"), "b.png");
    EXPECT_STREQ(utils.fullPathFromRelativeFile("b.png", "/abs/maps/level1.tmx"), "/abs/maps/b.png");
    EXPECT_TRUE(utils.asked.empty());
}

TEST_F(FileUtilsTest, PopupNotifyIsProcessWide)
{
    EXPECT_TRUE(utils.isPopupNotify());
    // The flag is shared by the process, so the shared instance sees the change made through this
    // one. It is set back to true for later tests.
    utils.setPopupNotify(false);
    EXPECT_FALSE(CCFileUtils::sharedFileUtils()->isPopupNotify());
    utils.setPopupNotify(true);
}

// A reader with a fallback of its own turns the notice off: a missing file then costs no
// log line, while any other reader still gets one.
TEST_F(FileUtilsTest, MissingFileIsLoggedOnlyWhileNoticesAreOn)
{
    for (bool notify : {true, false}) {
        testsupport::LogCapture log;
        utils.setPopupNotify(notify);
        // size starts at 1 to prove a failed read resets it to 0.
        unsigned long size = 1;
        EXPECT_EQ(utils.getFileData("/nowhere/missing.png", "rb", &size), nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(log.text.find("not found") != std::string::npos, notify) << log.text;
    }
    utils.setPopupNotify(true);
}

TEST(FileUtilsNames, DataNamesCannotLeaveTheResourceFolders)
{
    struct Case {
        std::string name;
        std::string folder;
        std::string resolved;  // empty: refused
    };
    // "." and ".." parts are folded and "//" is collapsed. The folder is joined in front, and the
    // result must stay inside the root. Names with dots that are not whole parts, such as "..." or
    // "..frame.png", are ordinary names. Empty and absolute names are refused, as are results
    // naming a folder ("ui/", "ui/..", "."), anything that climbs above the root, and names with
    // an embedded zero byte. For example, "../../tiles.png" in "maps/sub/" climbs to the root and
    // gives "tiles.png".
    const Case cases[] = {
        {"a.png", "", "a.png"},
        {"ui/frame.png", "", "ui/frame.png"},
        {"ui/..frame.png", "", "ui/..frame.png"},
        {"ui/frame..png", "", "ui/frame..png"},
        {"...", "", "..."},
        {"ui/../a.png", "", "a.png"},
        {"a/./../b", "", "b"},
        {"a//b", "", "a/b"},
        {"../tiles.png", "maps/", "tiles.png"},
        {"../../tiles.png", "maps/sub/", "tiles.png"},
        {"./x/../../y.png", "maps/", "y.png"},
        {"", "", ""},
        {"/etc/passwd", "maps/", ""},
        {"..", "", ""},
        {"../a.png", "", ""},
        {"../../a.png", "maps/", ""},
        {"ui/../../a.png", "", ""},
        {"../maps/../../a.png", "maps/", ""},
        {"ui/..", "", ""},
        {"ui/", "", ""},
        {".", "maps/", ""},
        {std::string("a.png\0/../x", 11), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCFileUtils::resolveResourceName(c.name, c.folder), c.resolved) << c.folder << " + " << c.name;
        if (c.folder.empty()) {
            // With an empty folder, isSafeResourceName agrees with whether resolveResourceName
            // gives a result.
            EXPECT_EQ(CCFileUtils::isSafeResourceName(c.name), !c.resolved.empty()) << c.name;
        }
    }
}

// A name in a data file is taken from the data file's folder and may climb to the root
// of the search paths, never above; a file outside every search path is its own root.
TEST(FileUtilsNames, NamesFromADataFileStayInsideTheResourceRoot)
{
    RecordingFileUtils utils;
    // A data file under either search path takes the first matching one as its root. So
    // "/res/hd/maps/map.tmx" may climb two levels to "/res/" but not three.
    utils.setSearchPaths({"/res/", "/res/hd/"});
    struct Case {
        const char* name;
        const char* dataFile;
        const char* resolved;  // "": refused
    };
    const Case cases[] = {
        {"tiles.png", "maps/sub/map.tmx", "maps/sub/tiles.png"},
        {"../tiles.png", "maps/sub/map.tmx", "maps/tiles.png"},
        {"../../tiles.png", "maps/sub/map.tmx", "tiles.png"},
        {"../../../tiles.png", "maps/sub/map.tmx", ""},
        {"tiles.png", "map.tmx", "tiles.png"},
        {"../tiles.png", "map.tmx", ""},
        {"../../tiles.png", "/res/hd/maps/map.tmx", "/res/tiles.png"},
        {"../../../tiles.png", "/res/hd/maps/map.tmx", ""},
        {"../tiles.png", "/elsewhere/maps/map.tmx", ""},
        {"tiles.png", "/elsewhere/maps/map.tmx", "/elsewhere/maps/tiles.png"},
        {"/res/tiles.png", "/res/map.tmx", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utils.resolveNameInDataFile(c.name, c.dataFile), c.resolved) << c.dataFile << " + " << c.name;
}

TEST(FileUtilsShared, TypeInfoIsStableAndSharedInstanceIsRebuilt)
{
    CCFileUtils* first = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(CCFileUtils::sharedFileUtils(), first);
    unsigned int hash = first->getClassTypeInfo();
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(first->getClassTypeInfo(), hash);
    first->addSearchPath("x");
    CCFileUtils::purgeFileUtils();
    CCFileUtils* second = CCFileUtils::sharedFileUtils();
    // Purging discards the old instance's state, so the rebuilt one has only the root search path.
    // Its type info hash stays the same.
    EXPECT_EQ(second->getSearchPaths(), Strings{""});
    EXPECT_EQ(second->getClassTypeInfo(), hash);
    CCFileUtils::purgeFileUtils();
}

// The platform instance over real folders.
class PlatformFileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CCFileUtils::purgeFileUtils();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }
    std::string read(const std::string& name, const char* mode = "rb")
    {
        // Preset to a non-zero value so the failure path proves size is reset to 0. On success the
        // caller frees the buffer with delete[].
        unsigned long size = 12345;
        unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(name.c_str(), mode, &size);
        if (!data) {
            EXPECT_EQ(size, 0u) << name;
            return "<null>";
        }
        std::string bytes(reinterpret_cast<char*>(data), size);
        delete[] data;
        return bytes;
    }

    testsupport::TempFolders temp;
};

TEST_F(PlatformFileUtilsTest, ResolvesInsideTheResourceRoot)
{
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    temp.writeResource("a.png", "root");
    temp.writeResource("ios/ui/resources-iphonehd/frame.png", "hd");
    temp.writeResource("ios/ui/frame.png", "plain");
    temp.writeResource("ui/frame.png", "root-ui");

    EXPECT_EQ(utils->fullPathForFilename("a.png"), temp.resources() + "a.png");
    EXPECT_EQ(utils->fullPathForFilename("ui/frame.png"), temp.resources() + "ui/frame.png");
    utils->setSearchPaths({"ios"});
    utils->setSearchResolutionsOrder({"resources-iphonehd"});
    // The relative search path "ios" resolves under the resource folder. Its resolution folder
    // then wins over the plain "ios/ui/frame.png" and the root "ui/frame.png".
    EXPECT_EQ(utils->fullPathForFilename("ui/frame.png"), temp.resources() + "ios/ui/resources-iphonehd/frame.png");
    EXPECT_EQ(read("ui/frame.png"), "hd");
    EXPECT_EQ(read("a.png"), "root");

    // Absolute search paths are searched as they are.
    std::string outside = temp.root() + "outside/";
    testsupport::writeFile(outside + "only-here.txt", "outside");
    // An absolute search path is not placed under the resource folder.
    utils->addSearchPath(outside);
    EXPECT_EQ(utils->fullPathForFilename("only-here.txt"), outside + "only-here.txt");
}

TEST_F(PlatformFileUtilsTest, ExistenceIsForRegularFilesOnly)
{
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    temp.writeResource("top.txt", "x");
    temp.writeResource("sub/in.txt", "x");
    testsupport::writeFile(temp.data() + "documents-only.txt", "x");
    EXPECT_FALSE(utils->isFileExist(""));
    EXPECT_TRUE(utils->isFileExist("top.txt"));
    EXPECT_TRUE(utils->isFileExist("sub/in.txt"));
    // Relative names resolve only under the resource folder, so a file in the data folder exists
    // only by its absolute name.
    EXPECT_FALSE(utils->isFileExist("documents-only.txt"));
    EXPECT_TRUE(utils->isFileExist(temp.data() + "documents-only.txt"));
    // Folders do not count as files, whether named relatively or absolutely.
    EXPECT_FALSE(utils->isFileExist("sub"));
    EXPECT_FALSE(utils->isFileExist(temp.resources() + "sub"));
    EXPECT_EQ(utils->getWritablePath(), temp.data());
    EXPECT_EQ(utils->getWritablePath().back(), '/');
}

TEST_F(PlatformFileUtilsTest, GetFileDataReadsWholeFilesAndRefusesTheRest)
{
    temp.writeResource("data.bin", std::string("a\0b\xff", 4));
    temp.writeResource("empty.txt", "");
    // A folder named like an image and a fifo show that only regular files are read.
    mkdir((temp.resources() + "folder.png").c_str(), 0755);
    mkfifo((temp.resources() + "fifo.txt").c_str(), 0644);

    EXPECT_EQ(read("data.bin"), std::string("a\0b\xff", 4));
    // Text mode "rt" returns the same bytes, with the zero byte and 0xFF kept.
    EXPECT_EQ(read("data.bin", "rt"), std::string("a\0b\xff", 4));
    EXPECT_EQ(read(temp.resources() + "data.bin"), std::string("a\0b\xff", 4));

    unsigned long size = 99;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData("empty.txt", "rb", &size);
    EXPECT_NE(data, nullptr);  // an empty file is a buffer of length 0
    EXPECT_EQ(size, 0u);
    delete[] data;

    EXPECT_EQ(read("missing.bin"), "<null>");
    EXPECT_EQ(read("folder.png"), "<null>");
    EXPECT_EQ(read(temp.resources() + "folder.png"), "<null>");
    EXPECT_EQ(read("fifo.txt"), "<null>");  // must not block
    // Modes that would write are refused, and the file's bytes stay as they were.
    EXPECT_EQ(read("data.bin", "wb"), "<null>");
    EXPECT_EQ(read("data.bin", "r+"), "<null>");
    EXPECT_EQ(read("data.bin"), std::string("a\0b\xff", 4));  // untouched by the refused modes
}

// A reader that keeps its blocks is asked for the file's length once, only for a file
// that can be read, and gets the bytes in its own block, however large.
TEST_F(PlatformFileUtilsTest, GetFileDataIntoReadsIntoTheCallersBlock)
{
    temp.writeResource("data.bin", std::string("a\0b\xff", 4));
    temp.writeResource("empty.txt", "");
    std::vector<size_t> asked;
    std::vector<unsigned char> block(64, 'z');
    auto intoBlock = [&](size_t length) {
        asked.push_back(length);
        return block.data();
    };
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    unsigned long size = 0;
    // The callback gets the file's length and returns where the bytes go. getFileDataInto returns
    // that pointer and writes only length bytes, so block[4] keeps its 'z'.
    EXPECT_EQ(utils->getFileDataInto("data.bin", "rb", &size, intoBlock), block.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()), size), std::string("a\0b\xff", 4));
    EXPECT_EQ(block[4], 'z');
    EXPECT_EQ(utils->getFileDataInto("empty.txt", "rb", &size, intoBlock), block.data());
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(asked, (std::vector<size_t>{4, 0}));

    mkdir((temp.resources() + "folder.png").c_str(), 0755);
    for (const char* refused : {"missing.bin", "folder.png"}) {
        size = 7;
        EXPECT_EQ(utils->getFileDataInto(refused, "rb", &size, intoBlock), nullptr) << refused;
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(utils->getFileDataInto("data.bin", "wb", &size, intoBlock), nullptr);
    // Missing files, folders and write modes never reach the callback: it was asked only for the
    // two readable files.
    EXPECT_EQ(asked.size(), 2u);
    // No block, no bytes.
    EXPECT_EQ(utils->getFileDataInto("data.bin", "rb", &size, [](size_t) -> unsigned char* { return nullptr; }),
              nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PlatformFileUtilsTest, RelativeResourceRootStillYieldsReadableFullPaths)
{
    temp.writeResource("sub/rel.txt", "relative root");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The resource root is set as a path relative to the working folder. Root and working folder
    // are restored before the checks so a failure cannot leave them changed.
    ASSERT_EQ(chdir(temp.root().c_str()), 0);
    host::Paths::setResourceRoot(temp.resources().substr(temp.root().size()));
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename("sub/rel.txt");
    std::string bytes = read("sub/rel.txt");
    host::Paths::setResourceRoot(temp.resources());
    ASSERT_EQ(chdir(previous), 0);
    // The full path still comes back absolute, so it reads the same after the working folder
    // changes.
    EXPECT_EQ(fullPath, temp.resources() + "sub/rel.txt");
    EXPECT_EQ(bytes, "relative root");
}

TEST_F(PlatformFileUtilsTest, UnresolvedNamesAreNotOpenedFromTheWorkingFolder)
{
    testsupport::writeFile(temp.root() + "cwd-only.txt", "from cwd");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(temp.root().c_str()), 0);
    // The file exists only in the working folder, so the name does not resolve there and the read
    // fails.
    std::string result = read("cwd-only.txt");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(result, "<null>");
}

} // namespace
