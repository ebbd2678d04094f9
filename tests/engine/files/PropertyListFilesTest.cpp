/*
 * Tests how the engine reads and writes property lists through the shared file utilities. XML or
 * binary lists are written into a temporary resource folder and read back as dictionaries and
 * arrays whose leaves are all strings; value kinds the reader does not support are left out. The
 * fixture's read helpers check that each result arrives holding a single reference, then
 * autorelease it, so popping the pool in TearDown frees every object a test made. The shared file
 * utilities are purged there too, so each test starts from fresh ones. Further tests cover writing
 * dictionaries back, failed writes, the filename lookup file and refusal of hostile or malformed
 * lists.
 */
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolders.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "host/PropertyList.h"
#include "platform/CCFileUtils.h"

using cc::CCArray;
using cc::CCDictionary;
using cc::CCFileUtils;
using cc::CCString;

namespace {

// Wraps a dict or array body in the XML declaration, DOCTYPE and plist root element, so tests only
// spell out the content inside.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// Gives "<absent>" both when the key is missing and when it holds something other than a CCString.
// A wrong value type therefore fails an EXPECT_EQ on the text just as a missing key does.
std::string text(CCDictionary* dict, const char* key)
{
    CCString* s = dynamic_cast<CCString*>(dict->objectForKey(key));
    return s ? s->m_sString : "<absent>";
}

// Checks the index first so an out-of-range read never reaches objectAtIndex. A non-string element
// gives "<not a string>", which keeps it apart from a missing index in failure output.
std::string text(CCArray* array, unsigned int index)
{
    if (index >= array->count())
        return "<absent>";
    CCString* s = dynamic_cast<CCString*>(array->objectAtIndex(index));
    return s ? s->m_sString : "<not a string>";
}

class PropertyListFilesTest : public ::testing::Test {
protected:
    // Popping the pool releases everything autoreleased during the test: the read helpers' results
    // and every object made with create().
    void TearDown() override
    {
        CCFileUtils::purgeFileUtils();
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    // The retain count of exactly 1 shows the caller owns the only reference; autoreleasing passes
    // that reference to the pool popped in TearDown. A null result from a refused file is returned
    // unchanged so tests can assert on it.
    CCDictionary* readDictionary(const std::string& name)
    {
        CCDictionary* dict = utils()->createCCDictionaryWithContentsOfFile(name);
        if (dict) {
            EXPECT_EQ(dict->retainCount(), 1u);
            dict->autorelease();
        }
        return dict;
    }

    // The array reader is expected to return an empty array rather than null for unreadable files.
    // This helper dereferences the result unconditionally, so a non-null result is its
    // precondition.
    CCArray* readArray(const std::string& name)
    {
        CCArray* array = utils()->createCCArrayWithContentsOfFile(name);
        EXPECT_NE(array, nullptr);
        EXPECT_EQ(array->retainCount(), 1u);
        array->autorelease();
        return array;
    }

    CCFileUtils* utils() { return CCFileUtils::sharedFileUtils(); }

    // writeResource places files where bare names such as "mixed.plist" resolve; data() and root()
    // give the other folders the tests write into.
    testsupport::TempFolders temp;
};

// Nine entries, one per leaf kind. Integers, booleans, reals and strings come back as strings,
// while data and date are dropped, so 9 − 2 = 7 entries remain.
const char* kMixedDictionary = "<dict>"
                               "<key>three</key><integer>3</integer>"
                               "<key>negative</key><integer>-7</integer>"
                               "<key>yes</key><true/>"
                               "<key>no</key><false/>"
                               "<key>half</key><real>0.5</real>"
                               "<key>tenth</key><real>0.1</real>"
                               "<key>name</key><string>caf\xc3\xa9 &amp; co</string>"
                               "<key>blob</key><data>AAEC</data>"
                               "<key>when</key><date>2020-01-02T03:04:05Z</date>"
                               "</dict>";

// Booleans read as "1" and "0", reals keep their short text "0.1", and the &amp; entity is decoded
// to a plain "&".
TEST_F(PropertyListFilesTest, LeavesBecomeStringsAndUnsupportedValuesAreDropped)
{
    temp.writeResource("mixed.plist", plist(kMixedDictionary));
    CCDictionary* dict = readDictionary("mixed.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 7u);
    EXPECT_EQ(text(dict, "three"), "3");
    EXPECT_EQ(text(dict, "negative"), "-7");
    EXPECT_EQ(text(dict, "yes"), "1");
    EXPECT_EQ(text(dict, "no"), "0");
    EXPECT_EQ(text(dict, "half"), "0.5");
    EXPECT_EQ(text(dict, "tenth"), "0.1");
    EXPECT_EQ(text(dict, "name"), "caf\xc3\xa9 & co");
    EXPECT_EQ(dict->objectForKey("blob"), nullptr);
    EXPECT_EQ(dict->objectForKey("when"), nullptr);
}

TEST_F(PropertyListFilesTest, BinaryListsReadLikeXmlOnes)
{
    host::PlistValue tree;
    // Each plist() call builds its own temporary with identical content, and both live to the end
    // of the statement, so data() and size() describe the same text. The "bplist00" magic check
    // confirms the writer produced the binary form before the reader is tested on it.
    ASSERT_TRUE(host::parsePropertyList(plist(kMixedDictionary).data(), plist(kMixedDictionary).size(), tree));
    std::string binary;
    ASSERT_TRUE(host::serializePropertyList(tree, host::PlistFormat::Binary, binary));
    ASSERT_EQ(binary.compare(0, 8, "bplist00"), 0);
    temp.writeResource("mixed.bin.plist", binary);

    // The binary form must give the same seven entries and the same string forms, including "0.1"
    // read back from a binary real.
    CCDictionary* dict = readDictionary("mixed.bin.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 7u);
    EXPECT_EQ(text(dict, "three"), "3");
    EXPECT_EQ(text(dict, "negative"), "-7");
    EXPECT_EQ(text(dict, "yes"), "1");
    EXPECT_EQ(text(dict, "tenth"), "0.1");
}

TEST_F(PropertyListFilesTest, ArraysSkipDroppedItemsAndNestingConverts)
{
    // The date is dropped and later items shift down, so "c" lands at index 1 and integer 4 at
    // index 2 as the string "4".
    temp.writeResource("list.plist", plist("<array><string>a</string><date>2020-01-02T03:04:05Z</date>"
                                           "<string>c</string><integer>4</integer></array>"));
    CCArray* array = readArray("list.plist");
    ASSERT_EQ(array->count(), 3u);
    EXPECT_EQ(text(array, 0), "a");
    EXPECT_EQ(text(array, 1), "c");
    EXPECT_EQ(text(array, 2), "4");

    // Dictionary in an array in a dictionary: containers stay CCArray and CCDictionary at every
    // depth, and only leaves become strings.
    temp.writeResource("nested.plist", plist("<dict><key>frames</key><array><dict><key>rect</key>"
                                             "<dict><key>x</key><integer>5</integer></dict></dict></array></dict>"));
    CCDictionary* dict = readDictionary("nested.plist");
    ASSERT_NE(dict, nullptr);
    CCArray* frames = dynamic_cast<CCArray*>(dict->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->count(), 1u);
    CCDictionary* frame = dynamic_cast<CCDictionary*>(frames->objectAtIndex(0));
    ASSERT_NE(frame, nullptr);
    CCDictionary* rect = dynamic_cast<CCDictionary*>(frame->objectForKey("rect"));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(text(rect, "x"), "5");
    // One reference per node: the parent's.
    EXPECT_EQ(frames->retainCount(), 1u);
    EXPECT_EQ(rect->retainCount(), 1u);
}

TEST_F(PropertyListFilesTest, UnreadableListsGiveNullOrAnEmptyArray)
{
    // Each reader rejects the other's root kind: an array-rooted list is no dictionary, and a
    // dict-rooted list is no array.
    temp.writeResource("array.plist", plist("<array><string>a</string></array>"));
    temp.writeResource("dict.plist", plist("<dict><key>k</key><string>v</string></dict>"));
    temp.writeResource("garbage.plist", "<plist><dict><key>k</key>");
    // A directory with a plist name must be treated like any other unreadable list.
    mkdir((temp.resources() + "folder.plist").c_str(), 0755);

    for (const char* name : {"missing.plist", "array.plist", "garbage.plist", "folder.plist"})
        EXPECT_EQ(readDictionary(name), nullptr) << name;
    // Where the dictionary reader gives null, the array reader gives an empty array for the same
    // four failures.
    for (const char* name : {"missing.plist", "dict.plist", "garbage.plist", "folder.plist"})
        EXPECT_EQ(readArray(name)->count(), 0u) << name;
}

TEST_F(PropertyListFilesTest, WrittenDictionaryReadsBackAsStrings)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("value"), "text");
    dict->setObject(cc::CCInteger::create(5), "boxed");  // not written
    CCArray* list = CCArray::create();
    list->addObject(CCString::create("one"));
    list->addObject(cc::CCInteger::create(2));  // not written
    list->addObject(CCString::create("3"));
    dict->setObject(list, "list");
    CCDictionary* inner = CCDictionary::create();
    inner->setObject(CCString::create("deep"), "k");
    dict->setObject(inner, "inner");

    std::string path = utils()->getWritablePath() + "saved.plist";
    ASSERT_TRUE(utils()->writeToFile(dict, path));

    // Written and read back by the full writable path. Only strings, arrays and dictionaries
    // survive the trip, so "boxed" vanishes, leaving three keys. The list shrinks from three items
    // to two, with "3" moving from index 2 to index 1.
    CCDictionary* back = readDictionary(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count(), 3u);
    EXPECT_EQ(text(back, "text"), "value");
    EXPECT_EQ(back->objectForKey("boxed"), nullptr);
    CCArray* backList = dynamic_cast<CCArray*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 2u);
    EXPECT_EQ(text(backList, 0), "one");
    EXPECT_EQ(text(backList, 1), "3");
    CCDictionary* backInner = dynamic_cast<CCDictionary*>(back->objectForKey("inner"));
    ASSERT_NE(backInner, nullptr);
    EXPECT_EQ(text(backInner, "k"), "deep");
}

TEST_F(PropertyListFilesTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), "k");
    // A missing parent folder, a target that is an existing directory, and a null dictionary must
    // each make writeToFile return false.
    EXPECT_FALSE(utils()->writeToFile(dict, temp.root() + "no/such/folder/x.plist"));
    EXPECT_FALSE(utils()->writeToFile(dict, temp.data()));  // a directory
    EXPECT_FALSE(utils()->writeToFile(nullptr, temp.data() + "x.plist"));

    std::string path = temp.data() + "kept.plist";
    ASSERT_TRUE(utils()->writeToFile(dict, path));
    // The file itself stays writable and only its folder turns read-only. Rewriting a writable
    // file in place would still succeed, so expecting failure means the write must create a new
    // entry in the folder.
    chmod(temp.data().c_str(), 0555);
    CCDictionary* other = CCDictionary::create();
    other->setObject(CCString::create("new"), "k");
    bool written = utils()->writeToFile(other, path);
    // Permissions are restored before the checks so the temporary folder stays removable whatever
    // the outcome.
    chmod(temp.data().c_str(), 0755);
    if (getuid() != 0) {  // root ignores the folder's permissions
        EXPECT_FALSE(written);
        EXPECT_EQ(text(readDictionary(path), "k"), "v");
    }
}

// A lookup file counts only when metadata holds version 1. Leaves are read as strings, so the
// string "1" in v1text passes just as the integer does.
TEST_F(PropertyListFilesTest, LookupDictionaryFileNeedsVersionOne)
{
    temp.writeResource("real.png", "png");
    temp.writeResource("other.png", "png");
    const std::string filenames = "<key>filenames</key><dict><key>logical.png</key><string>real.png</string></dict>";
    temp.writeResource("v1.plist",
                       plist("<dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>" +
                             filenames + "</dict>"));
    temp.writeResource("v1text.plist",
                       plist("<dict><key>metadata</key><dict><key>version</key><string>1</string></dict>"
                             "<key>filenames</key><dict><key>logical.png</key><string>other.png</string></dict>"
                             "</dict>"));
    temp.writeResource("v2.plist", plist("<dict><key>metadata</key><dict><key>version</key><integer>2</integer>"
                                         "</dict><key>filenames</key><dict/></dict>"));
    temp.writeResource("nometa.plist", plist("<dict><key>filenames</key><dict/></dict>"));
    temp.writeResource("nofilenames.plist",
                       plist("<dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict></dict>"));

    utils()->loadFilenameLookupDictionaryFromFile("v1.plist");
    EXPECT_EQ(utils()->fullPathForFilename("logical.png"), temp.resources() + "real.png");

    // A version 2 file, one without metadata and a missing file are each ignored, leaving the
    // earlier mapping to real.png in place.
    for (const char* ignored : {"v2.plist", "nometa.plist", "missing.plist"}) {
        utils()->loadFilenameLookupDictionaryFromFile(ignored);
        EXPECT_EQ(utils()->getNewFilename("logical.png"), "real.png") << ignored;
    }
    // A second valid lookup file replaces the first mapping rather than merging with it.
    utils()->loadFilenameLookupDictionaryFromFile("v1text.plist");
    EXPECT_EQ(utils()->fullPathForFilename("logical.png"), temp.resources() + "other.png");

    utils()->loadFilenameLookupDictionaryFromFile("nofilenames.plist");  // removes the lookup
    EXPECT_EQ(utils()->getNewFilename("logical.png"), "logical.png");
}

TEST_F(PropertyListFilesTest, HostileListsAreRefusedWhole)
{
    // 20000 nested arrays: the whole file must be refused, not partly read.
    std::string deepXml;
    for (int i = 0; i < 20000; ++i)
        deepXml += "<array>";
    for (int i = 0; i < 20000; ++i)
        deepXml += "</array>";
    temp.writeResource("deep.plist", plist("<dict><key>k</key>" + deepXml + "</dict>"));
    EXPECT_EQ(readDictionary("deep.plist"), nullptr);

    // Cut at 200 bytes, partway through the document, so its closing tags never appear.
    temp.writeResource("truncated.plist", plist(kMixedDictionary).substr(0, 200));
    EXPECT_EQ(readDictionary("truncated.plist"), nullptr);
    // Binary magic followed by bytes that cannot form the rest of a binary list.
    temp.writeResource("bplist.plist", "bplist00 but nothing else of one");
    EXPECT_EQ(readDictionary("bplist.plist"), nullptr);
}

} // namespace
