#include <cmath>
#include <cstdint>
#include <dirent.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolders.h"
#include "host/AtomicFile.h"
#include "host/PropertyList.h"

using host::PlistValue;

namespace {

PlistValue sample()
{
    PlistValue inner = PlistValue::makeDictionary();
    inner.entries.emplace_back("x", PlistValue::makeInteger(-7));
    PlistValue list = PlistValue::makeArray();
    list.items.push_back(PlistValue::makeString("caf\xc3\xa9 <&>"));
    list.items.push_back(inner);
    list.items.push_back(PlistValue::makeReal(0.1));
    PlistValue data;
    data.type = PlistValue::Type::Data;
    data.text = std::string("\0\1\2\xff", 4);

    PlistValue root = PlistValue::makeDictionary();
    root.entries.emplace_back("list", list);
    root.entries.emplace_back("big", PlistValue::makeInteger(std::numeric_limits<int64_t>::max()));
    root.entries.emplace_back("min", PlistValue::makeInteger(std::numeric_limits<int64_t>::min()));
    root.entries.emplace_back("yes", PlistValue::makeBoolean(true));
    root.entries.emplace_back("blob", data);
    return root;
}

void expectSample(const PlistValue& v)
{
    ASSERT_EQ(v.type, PlistValue::Type::Dictionary);
    const PlistValue* list = v.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0].text, "caf\xc3\xa9 <&>");
    ASSERT_NE(list->items[1].find("x"), nullptr);
    EXPECT_EQ(list->items[1].find("x")->integer, -7);
    EXPECT_EQ(list->items[2].real, 0.1);
    EXPECT_EQ(v.find("big")->integer, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(v.find("min")->integer, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(v.find("yes")->type, PlistValue::Type::Boolean);
    EXPECT_TRUE(v.find("yes")->boolean);
    EXPECT_EQ(v.find("blob")->type, PlistValue::Type::Data);
    EXPECT_EQ(v.find("blob")->text, std::string("\0\1\2\xff", 4));
}

TEST(PropertyList, XmlAndBinaryRoundTrip)
{
    testsupport::TempFolders temp;
    for (host::PlistFormat format : {host::PlistFormat::Xml, host::PlistFormat::Binary}) {
        std::string path = temp.data() + "list.plist";
        ASSERT_TRUE(host::writePropertyList(path, sample(), format));
        std::string bytes = testsupport::readFile(path);
        EXPECT_EQ(bytes.compare(0, 8, "bplist00") == 0, format == host::PlistFormat::Binary);
        PlistValue back;
        ASSERT_TRUE(host::readPropertyList(path, back));
        expectSample(back);
    }
}

TEST(PropertyList, NumbersAsText)
{
    struct Case {
        PlistValue value;
        const char* text;
    };
    const Case cases[] = {
        {PlistValue::makeInteger(3), "3"},
        {PlistValue::makeInteger(-7), "-7"},
        {PlistValue::makeInteger(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {PlistValue::makeBoolean(true), "1"},
        {PlistValue::makeBoolean(false), "0"},
        {PlistValue::makeReal(0.5), "0.5"},
        {PlistValue::makeReal(0.1), "0.1"},
        {PlistValue::makeReal(1.0), "1"},
        {PlistValue::makeReal(100.0), "100"},
        {PlistValue::makeReal(-16384.0), "-16384"},
        {PlistValue::makeReal(-2.25), "-2.25"},
        {PlistValue::makeReal(1e20), "1e+20"},
        {PlistValue::makeString("as is"), "as is"},
        {PlistValue::makeArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::stringValue(c.value), c.text);

    // Any real reads back to itself.
    for (double d : {1.0 / 3, 2.0 / 3 * 1e-300, 123456.789, 5e-324, 1.7976931348623157e308}) {
        std::string text = host::stringValue(PlistValue::makeReal(d));
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
}

TEST(PropertyList, BooleanAndIntegerReadingsOfStrings)
{
    struct Case {
        const char* text;
        bool truth;
        int integer;
    };
    const Case cases[] = {
        {"", false, 0},        {"0", false, 0},         {"1", true, 1},       {"2", true, 2},
        {"YES", true, 0},      {"yes", true, 0},        {"true", true, 0},    {"TRUE", true, 0},
        {"no", false, 0},      {"false", false, 0},     {"  42x", true, 42},  {"-5", true, -5},
        {"+007", true, 7},     {"000", false, 0},       {"-0", false, 0},     {"x1", false, 0},
        {"99999999999", true, 2147483647},              {"-99999999999", true, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        PlistValue v = PlistValue::makeString(c.text);
        EXPECT_EQ(host::boolValue(v), c.truth) << c.text;
        EXPECT_EQ(host::intValue(v), c.integer) << c.text;
    }
    EXPECT_TRUE(host::boolValue(PlistValue::makeInteger(2)));
    EXPECT_FALSE(host::boolValue(PlistValue::makeInteger(0)));
    EXPECT_EQ(host::intValue(PlistValue::makeBoolean(true)), 1);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(2.9)), 2);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(1e30)), 2147483647);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(std::nan(""))), 0);
}

// --- Hostile inputs.

void putBigEndian(std::string& out, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A binary list of count objects where object i is an array holding refsPerArray
// references to object i + 1 (the last is empty): a chain when 1, a doubling DAG when 2.
std::string binaryChain(uint64_t count, int refsPerArray)
{
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (uint64_t i = 0; i < count; ++i) {
        offsets.push_back(out.size());
        if (i + 1 < count) {
            out.push_back(static_cast<char>(0xA0 | refsPerArray));
            for (int r = 0; r < refsPerArray; ++r)
                putBigEndian(out, i + 1, 4);
        } else {
            out.push_back(static_cast<char>(0xA0));
        }
    }
    uint64_t table = out.size();
    for (uint64_t offset : offsets)
        putBigEndian(out, offset, 8);
    out.append(6, '\0');
    out.push_back(8);
    out.push_back(4);
    putBigEndian(out, count, 8);
    putBigEndian(out, 0, 8);
    putBigEndian(out, table, 8);
    return out;
}

bool parses(const std::string& bytes)
{
    PlistValue v;
    return host::parsePropertyList(bytes.data(), bytes.size(), v);
}

TEST(PropertyList, NestingAndExpansionAreBounded)
{
    EXPECT_TRUE(parses(binaryChain(200, 1)));
    EXPECT_FALSE(parses(binaryChain(300, 1)));
    EXPECT_FALSE(parses(binaryChain(200000, 1)));  // would overflow libplist's recursion
    EXPECT_TRUE(parses(binaryChain(10, 2)));
    EXPECT_FALSE(parses(binaryChain(60, 2)));  // 2^60 nodes once shared references expand

    auto xmlNest = [](int depth) {
        std::string s = "<plist>";
        for (int i = 0; i < depth; ++i)
            s += "<array>";
        for (int i = 0; i < depth; ++i)
            s += "</array>";
        return s + "</plist>";
    };
    EXPECT_TRUE(parses(xmlNest(200)));
    EXPECT_FALSE(parses(xmlNest(300)));
    EXPECT_FALSE(parses(xmlNest(200000)));
}

TEST(PropertyList, MalformedBinaryIsRefused)
{
    const std::string good = binaryChain(5, 1);
    ASSERT_TRUE(parses(good));
    auto withTrailerByte = [&](size_t fromEnd, char value) {
        std::string bad = good;
        bad[bad.size() - fromEnd] = value;
        return bad;
    };
    const std::string cases[] = {
        "",
        "bplist00",
        good.substr(0, good.size() - 1),
        good.substr(0, 20) + good.substr(good.size() - 32),
        withTrailerByte(26, 0),      // offset size 0
        withTrailerByte(25, 0),      // reference size 0
        withTrailerByte(1, 0x7f),    // offset table beyond the data
        withTrailerByte(9, 0x09),    // top object out of range
        withTrailerByte(17, 0x40),   // object count beyond the table
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(parses(bytes)) << bytes.size();

    std::string badRef = good;
    badRef[9] = 0x7f;  // first array's reference points past the objects
    EXPECT_FALSE(parses(badRef));
}

// A binary dictionary with one key (as raw ASCII or UTF-16 bytes) mapped to "x".
std::string binaryDictionary(const std::string& keyBytes, bool utf16)
{
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    offsets.push_back(out.size());
    out += "\xD1\x01\x02";
    offsets.push_back(out.size());
    out.push_back(static_cast<char>((utf16 ? 0x60 : 0x50) | (keyBytes.size() / (utf16 ? 2 : 1))));
    out += keyBytes;
    offsets.push_back(out.size());
    out += "\x51x";
    uint64_t table = out.size();
    for (uint64_t offset : offsets)
        out.push_back(static_cast<char>(offset));
    out.append(6, '\0');
    out.push_back(1);
    out.push_back(1);
    putBigEndian(out, 3, 8);
    putBigEndian(out, 0, 8);
    putBigEndian(out, table, 8);
    return out;
}

TEST(PropertyList, BinaryKeysMustBeStringsAndObjectsMustFit)
{
    PlistValue v;
    std::string good = binaryDictionary("ab", false);
    ASSERT_TRUE(host::parsePropertyList(good.data(), good.size(), v));
    ASSERT_NE(v.find("ab"), nullptr);
    EXPECT_EQ(v.find("ab")->text, "x");
    std::string wide = binaryDictionary(std::string("\0a\0b", 4), true);
    ASSERT_TRUE(host::parsePropertyList(wide.data(), wide.size(), v));
    EXPECT_NE(v.find("ab"), nullptr);

    // libplist would abort the program on these.
    EXPECT_FALSE(parses(binaryDictionary(std::string("a\0b", 3), false)));
    EXPECT_FALSE(parses(binaryDictionary(std::string("\0a\0\0", 4), true)));
    std::string numberKey = good;
    numberKey[11] = 0x10;  // the key object becomes an integer
    EXPECT_FALSE(parses(numberKey));

    std::string longValue = good;
    longValue[14] = 0x5E;  // the value claims 14 characters, running into the offset table
    EXPECT_FALSE(parses(longValue));
    std::string badKind = good;
    badKind[14] = 0x71;  // no such object kind
    EXPECT_FALSE(parses(badKind));
}

TEST(PropertyList, FilesThatAreNotListsAreRefused)
{
    testsupport::TempFolders temp;
    PlistValue v;
    EXPECT_FALSE(host::readPropertyList(temp.root() + "missing.plist", v));
    EXPECT_FALSE(host::readPropertyList(temp.data(), v));
    testsupport::writeFile(temp.data() + "text.plist", "just text");
    EXPECT_FALSE(host::readPropertyList(temp.data() + "text.plist", v));

    // Larger than any list the program reads: refused before reading (a sparse file).
    std::string huge = temp.data() + "huge.plist";
    testsupport::writeFile(huge, "<plist>");
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(host::kMaxPlistFileSize) + 1), 0);
    EXPECT_FALSE(host::readPropertyList(huge, v));
}

size_t entriesIn(const std::string& dir)
{
    size_t count = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            ++count;
    closedir(d);
    return count;
}

TEST(AtomicFile, ReplacesWholeOrReportsFailure)
{
    testsupport::TempFolders temp;
    std::string path = temp.data() + "f.txt";
    ASSERT_TRUE(host::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(host::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(testsupport::readFile(path), "second");
    EXPECT_EQ(entriesIn(temp.data()), 1u);  // no temporary file left behind

    EXPECT_FALSE(host::writeFileAtomically(temp.root() + "no/such/dir/f.txt", "x", 1));
    EXPECT_FALSE(host::writeFileAtomically(temp.data(), "x", 1));
    EXPECT_FALSE(host::writePropertyList(temp.root() + "no/such/dir/l.plist", sample()));

    mkdir((temp.data() + "sub").c_str(), 0755);
    EXPECT_FALSE(host::writeFileAtomically(temp.data() + "sub", "x", 1));  // cannot replace a folder
    EXPECT_EQ(entriesIn(temp.data()), 2u);
}

} // namespace
