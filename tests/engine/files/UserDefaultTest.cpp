/*
 * Tests CCUserDefault, the typed settings wrapper over the standard host::UserDefaults store. It
 * covers flushing to a property list in the data folder and the moving of values out of the older
 * UserDefault.xml file in the cache folder. reset() runs at the start and end of each test,
 * dropping the standard store, the shared wrapper and the file utilities, so each test sees fresh
 * shared state over its TempFolders directories. Legacy files are written by hand with writeLegacy
 * and inspected as raw text. onDisk rereads the property list as a new store would, to tell what
 * was written apart from what is only held in memory.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "TempFolders.h"
#include "host/Log.h"
#include "host/PropertyList.h"
#include "host/UserDefaults.h"
#include "platform/CCFileUtils.h"
#include "support/user_default/CCUserDefault.h"

using cc::CCUserDefault;

namespace {

// True when stat succeeds, for files and directories alike; used to tell whether the legacy file
// was created or deleted.
bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing before the sink is installed keeps leftovers of an earlier test in the same
        // process out of this test's log.
        reset();
        // Every log line is appended to log, so tests can search it for messages such as the
        // root-node error.
        host::Log::setSink([this](std::string_view line) { log += line; });
    }
    void TearDown() override
    {
        // The sink captures this, so it is removed before the fixture goes away; a later log call
        // would otherwise append to a destroyed string.
        host::Log::setSink(nullptr);
        reset();
    }
    static void reset()
    {
        host::UserDefaults::resetStandard();
        CCUserDefault::purgeSharedUserDefault();
        cc::CCFileUtils::purgeFileUtils();
    }

    // Must equal CCUserDefault::getXMLFilePath, as the first test checks.
    std::string legacyPath() const { return temp.cache() + "UserDefault.xml"; }
    void writeLegacy(const std::string& children)
    {
        // Wraps the given child elements in the XML declaration and the userDefaultRoot element.
        testsupport::writeFile(legacyPath(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>" +
                                                 children + "</userDefaultRoot>\n");
    }
    std::string legacy() const { return testsupport::readFile(legacyPath()); }

    // What a fresh store reads from disk.
    const host::PlistValue* onDisk(const std::string& key)
    {
        // Reads the flushed property list into diskCopy. The returned pointer points into diskCopy
        // and stays valid only until the next onDisk call. A file that cannot be read gives null.
        if (!host::readPropertyList(temp.data() + host::UserDefaults::standardFileName(), diskCopy))
            return nullptr;
        return diskCopy.find(key);
    }

    CCUserDefault* defaults() { return CCUserDefault::sharedUserDefault(); }

    testsupport::TempFolders temp;
    std::string log;
    host::PlistValue diskCopy;
};

TEST_F(UserDefaultTest, DefaultsUntilSetAndTypedReads)
{
    defaults();
    EXPECT_EQ(CCUserDefault::getXMLFilePath(), temp.cache() + "UserDefault.xml");
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());
    // An unset key returns the caller's default.
    EXPECT_EQ(defaults()->getIntegerForKey("k", 7), 7);
    defaults()->setIntegerForKey("k", 3);
    EXPECT_EQ(defaults()->getIntegerForKey("k", 7), 3);

    EXPECT_TRUE(defaults()->getBoolForKey("b", true));
    defaults()->setBoolForKey("b", false);
    EXPECT_FALSE(defaults()->getBoolForKey("b", true));

    defaults()->setIntegerForKey("two", 2);
    // Reads convert between types: a nonzero integer reads as true and zero as false, a string is
    // parsed from its leading digits ("42 apples" gives 42) and "no" reads as false.
    EXPECT_TRUE(defaults()->getBoolForKey("two", false));
    defaults()->setIntegerForKey("zero", 0);
    EXPECT_FALSE(defaults()->getBoolForKey("zero", true));
    defaults()->setStringForKey("s", "42 apples");
    EXPECT_EQ(defaults()->getIntegerForKey("s", 0), 42);
    EXPECT_TRUE(defaults()->getBoolForKey("s", false));
    defaults()->setStringForKey("word", "no");
    EXPECT_FALSE(defaults()->getBoolForKey("word", true));

    // A null key reads as the default, and a setter given a null key changes nothing.
    EXPECT_EQ(defaults()->getIntegerForKey(nullptr, 9), 9);
    defaults()->setIntegerForKey(nullptr, 1);  // ignored
    EXPECT_FALSE(exists(legacyPath()));       // the engine never creates the legacy file
}

TEST_F(UserDefaultTest, FlushWritesAndPurgeKeepsValues)
{
    defaults()->setIntegerForKey("level", 12);
    EXPECT_EQ(onDisk("level"), nullptr);  // setters do not write
    // Only flush writes the property list; the value is then found by reading the file as a fresh
    // store would.
    defaults()->flush();
    const host::PlistValue* saved = onDisk("level");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(host::intValue(*saved), 12);

    // Dropping the wrapper alone keeps the value, because it is held by the standard store.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(defaults()->getIntegerForKey("level", 0), 12);
}

TEST_F(UserDefaultTest, SettingsSurviveANormalExitWithoutFlush)
{
    // The child sets values and exits without flushing; a fresh store must read them.
    EXPECT_EXIT(
        {
            CCUserDefault::sharedUserDefault()->setIntegerForKey("score", 1234);
            CCUserDefault::sharedUserDefault()->setStringForKey("name", "pilot");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Drops the parent's in-memory store, so the value can only come from what the death-test
    // child left on disk; the child never touched the parent's memory.
    host::UserDefaults::resetStandard();
    EXPECT_EQ(defaults()->getIntegerForKey("score", 0), 1234);
}

TEST_F(UserDefaultTest, LegacyValueMovesIntoTheStore)
{
    // Only k is read; other stays in the file, untouched.
    writeLegacy("<k>12</k><other>5</other>");
    defaults();
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());
    EXPECT_EQ(defaults()->getIntegerForKey("k", 0), 12);

    const host::PlistValue* stored = host::UserDefaults::standard().object("k");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, host::PlistValue::Type::Integer);
    EXPECT_EQ(stored->integer, 12);
    ASSERT_NE(onDisk("k"), nullptr);  // on disk before the legacy copy went away
    EXPECT_EQ(legacy().find("<k>"), std::string::npos);
    EXPECT_NE(legacy().find("<other>5</other>"), std::string::npos);
    // The values left behind are settings too: rewritten for their owner only.
    struct stat info;
    ASSERT_EQ(stat(legacyPath().c_str(), &info), 0);
    // Masks off the file-type bits of st_mode, so only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // From now on the store answers.
    host::UserDefaults::standard().setObject("k", host::PlistValue::makeInteger(13));
    EXPECT_EQ(defaults()->getIntegerForKey("k", 0), 13);
}

TEST_F(UserDefaultTest, OnlyTheExactTextTrueIsTrue)
{
    // b, c, d and e differ from "true" by case, a digit, a word or a leading space, and each reads
    // false against a true default.
    writeLegacy("<a>true</a><b>TRUE</b><c>1</c><d>yes</d><e> true</e>");
    EXPECT_TRUE(defaults()->getBoolForKey("a", false));
    for (const char* key : {"b", "c", "d", "e"})
        EXPECT_FALSE(defaults()->getBoolForKey(key, true)) << key;
    // Moved as booleans.
    const host::PlistValue* stored = host::UserDefaults::standard().object("c");
    ASSERT_NE(stored, nullptr);
    // The stored type is Boolean even for the text "1", because the key was moved by a bool read.
    EXPECT_EQ(stored->type, host::PlistValue::Type::Boolean);
}

TEST_F(UserDefaultTest, LegacyIntegerTextIsReadLikeAtoiWithoutOverflow)
{
    writeLegacy("<a>42abc</a><b>-17</b><c>abc</c><d>99999999999999999999</d><e>-99999999999999999999</e>");
    // Read like atoi: leading digits with an optional minus sign, and 0 when there are none ("abc"
    // gives 0, not the default 5).
    EXPECT_EQ(defaults()->getIntegerForKey("a", 0), 42);
    EXPECT_EQ(defaults()->getIntegerForKey("b", 0), -17);
    EXPECT_EQ(defaults()->getIntegerForKey("c", 5), 0);
    // Values past the int range saturate instead of wrapping; the minimum is written as an
    // expression because 2147483648 does not fit an int literal.
    EXPECT_EQ(defaults()->getIntegerForKey("d", 0), 2147483647);
    EXPECT_EQ(defaults()->getIntegerForKey("e", 0), -2147483647 - 1);
}

TEST_F(UserDefaultTest, EmptyLegacyElementIsDeletedAndStoreAnswers)
{
    // An empty pair and a self-closing element both count as empty and are removed, while keep
    // stays as it was.
    writeLegacy("<k></k><j/><keep>1</keep>");
    defaults();
    host::UserDefaults::standard().setObject("k", host::PlistValue::makeInteger(8));
    EXPECT_EQ(defaults()->getIntegerForKey("k", 0), 8);
    // j had no value, so the default false comes back and no store entry is made.
    EXPECT_FALSE(defaults()->getBoolForKey("j", false));
    EXPECT_EQ(legacy().find("<k>"), std::string::npos);
    EXPECT_EQ(legacy().find("<k/>"), std::string::npos);
    EXPECT_EQ(legacy().find("<j/>"), std::string::npos);
    EXPECT_NE(legacy().find("<keep>1</keep>"), std::string::npos);
    EXPECT_EQ(host::UserDefaults::standard().object("j"), nullptr);
}

TEST_F(UserDefaultTest, FileIsDeletedOnceItsLastElementHasMoved)
{
    writeLegacy("<only>3</only>");
    EXPECT_EQ(defaults()->getIntegerForKey("only", 0), 3);
    EXPECT_TRUE(exists(legacyPath()));  // emptied, deleted on the next look-up
    EXPECT_EQ(defaults()->getIntegerForKey("unrelated", 4), 4);
    EXPECT_FALSE(exists(legacyPath()));
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, SettersRemoveTheLegacyElementOfAnyType)
{
    writeLegacy("<k>true</k><n>7</n><s>x</s><rest>1</rest>");
    // Each setter writes a different type from the legacy element it replaces, and each element is
    // removed all the same.
    defaults()->setStringForKey("k", "text");
    defaults()->setBoolForKey("n", true);
    defaults()->setIntegerForKey("s", 1);
    std::string remaining = legacy();
    for (const char* gone : {"<k>", "<n>", "<s>"})
        EXPECT_EQ(remaining.find(gone), std::string::npos) << gone;
    EXPECT_NE(remaining.find("<rest>1</rest>"), std::string::npos);
    EXPECT_EQ(host::UserDefaults::standard().object("k")->text, "text");
}

TEST_F(UserDefaultTest, UnusableLegacyFileIsLeftAloneAndLogged)
{
    // A root element that is never closed: the file must stay byte for byte and the failure is
    // logged.
    const std::string broken = "<userDefaultRoot><k>12</k>";
    testsupport::writeFile(legacyPath(), broken);
    EXPECT_EQ(defaults()->getIntegerForKey("k", 6), 6);
    EXPECT_EQ(legacy(), broken);
    EXPECT_NE(log.find("read root node error\n"), std::string::npos);

    std::string deep;
    // 3000 unclosed nested elements, again left as written with the default returned.
    for (int i = 0; i < 3000; ++i)
        deep += "<k>";
    testsupport::writeFile(legacyPath(), deep);
    EXPECT_EQ(defaults()->getIntegerForKey("k", 6), 6);
    EXPECT_EQ(legacy(), deep);

    // An empty legacy file gives the default and is not deleted.
    testsupport::writeFile(legacyPath(), "");
    EXPECT_EQ(defaults()->getIntegerForKey("k", 6), 6);
    EXPECT_TRUE(exists(legacyPath()));
}

} // namespace
