/*
 * Checks the file-loading factories: CCString::createWithContentsOfFile, and CCDictionary writing
 * a property list and reading it back through both of its loaders. The fixture writes files into
 * temporary folders and purges the file utilities after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "CocoaTestSupport.h"
#include "TempFolders.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

using namespace cc;

namespace {

class FileContentsTest : public cocoa_test::CocoaTest {
protected:
    void TearDown() override
    {
        // Purging before the base teardown means no file utilities instance is left over for the
        // next test.
        CCFileUtils::purgeFileUtils();
        cocoa_test::CocoaTest::TearDown();
    }
    testsupport::TempFolders folders;
};

TEST_F(FileContentsTest, StringFromFileEndsAtTheFirstZeroByte)
{
    // Eight bytes with a zero byte at index 2, so the string read back stops at "hi".
    const std::string path = folders.writeResource("note.txt", std::string("hi\0there", 8));
    CCString* s = CCString::createWithContentsOfFile(path.c_str());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("hi", s->m_sString);
    EXPECT_EQ(1u, s->autoreleaseCount());

    const std::string empty = folders.writeResource("empty.txt", "");
    // An empty file gives an empty string, not null; only a missing file gives null.
    ASSERT_NE(nullptr, CCString::createWithContentsOfFile(empty.c_str()));
    EXPECT_EQ(0u, CCString::createWithContentsOfFile(empty.c_str())->length());

    EXPECT_EQ(nullptr, CCString::createWithContentsOfFile((folders.root() + "missing.txt").c_str()));
}

TEST_F(FileContentsTest, DictionaryRoundTripsThroughAPropertyListFile)
{
    const std::string path = folders.data() + "dict.plist";
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("value"), "key");
    ASSERT_TRUE(dict->writeToFile(path.c_str()));

    CCDictionary* loaded = CCDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(1u, loaded->autoreleaseCount());
    EXPECT_STREQ("value", loaded->valueForKey("key")->getCString());

    // The thread-safe loader returns an owned dictionary that is not in the pool, so the caller
    // releases it.
    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe(path.c_str());
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(1u, owned->retainCount());
    EXPECT_EQ(0u, owned->autoreleaseCount());
    owned->release();

    const std::string missing = folders.root() + "missing.plist";
    EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFile(missing.c_str()));
    EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFileThreadSafe(missing.c_str()));
}

} // namespace
