/*
 * Exercises the program's property-list reader and writer and its atomic file writer. Round trips
 * through XML and binary files use one sample value, checked field by field. Value-to-text,
 * boolean and integer conversions are checked against tables. Hostile inputs then go to
 * parsePropertyList in memory, and each refusal must leave a reason in readError, the one piece of
 * state the tests read after a failed call. Binary inputs come from the fixtures' BinaryPlist
 * builder, so byte offsets into its output assume its layout. The atomic-file tests write one path
 * from threads, from processes and over leftovers by the temporary name, and count folder entries
 * to catch temporary files left behind.
 */
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileOpenWatch.h"
#include "PlistFixtures.h"
#include "TempFolders.h"
#include "host/AtomicFile.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/ReadError.h"

using host::PlistValue;

// The reader's own nesting limit: XmlNestingCannotHideInSkippedMarkup builds exactly this many
// levels and needs them to parse, so changing the limit moves that test with it.
constexpr int kMaxPlistDepthForTests = host::kMaxPlistDepth;

namespace {

// One dictionary holding every kind the round trip checks: a dictionary nested in an array, UTF-8
// text with XML's special characters, a negative integer, 0.1 (not exact in binary, so it must be
// carried bit for bit), both int64 extremes, a boolean and raw data.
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
    // The explicit length keeps the leading NUL; without it the data would be empty. The 0xff byte
    // shows that data is carried as bytes, not as text.
    data.text = std::string("\0\1\2\xff", 4);

    PlistValue root = PlistValue::makeDictionary();
    root.entries.emplace_back("list", list);
    root.entries.emplace_back("big", PlistValue::makeInteger(std::numeric_limits<int64_t>::max()));
    root.entries.emplace_back("min", PlistValue::makeInteger(std::numeric_limits<int64_t>::min()));
    root.entries.emplace_back("yes", PlistValue::makeBoolean(true));
    root.entries.emplace_back("blob", data);
    return root;
}

// The ASSERTs guard the lookups whose results are indexed next, so a missing entry stops the test
// before anything is dereferenced.
void expectSample(const PlistValue& v)
{
    ASSERT_EQ(v.type, PlistValue::Type::Dictionary);
    const PlistValue* list = v.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0].text, "caf\xc3\xa9 <&>");
    ASSERT_NE(list->items[1].find("x"), nullptr);
    EXPECT_EQ(list->items[1].find("x")->integer, -7);
    // Exact comparison on purpose: the XML text of 0.1 must read back to the very same double.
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
    // Both formats write the same path, so the second pass also replaces a file of the other
    // format. readPropertyList is given no format and must tell the two apart from the bytes.
    for (host::PlistFormat format : {host::PlistFormat::Xml, host::PlistFormat::Binary}) {
        std::string path = temp.data() + "list.plist";
        ASSERT_TRUE(host::writePropertyList(path, sample(), format));
        std::string bytes = testsupport::readFile(path);
        // Only binary output may begin with the bplist00 magic; XML output that began with it
        // would be misread.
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
    // Booleans give 1 or 0. Integral reals have no fraction (1.0 gives 1). Very large or small
    // reals use exponent form (1e20 gives 1e+20, and 0.00001 gives 1e-05 while 0.0001 stays
    // plain). Other reals use the fewest digits that still pick out the double, as 0.1 and the 17
    // digits of 0.18000000715255737 show. Containers give empty text.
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
        {PlistValue::makeReal(0.18000000715255737), "0.18000000715255737"},
        {PlistValue::makeReal(0.0001), "0.0001"},
        {PlistValue::makeReal(0.00001), "1e-05"},
        {PlistValue::makeReal(123456789.5), "123456789.5"},
        {PlistValue::makeReal(-1.5e300), "-1.5e+300"},
        {PlistValue::makeReal(1e15), "1e+15"},
        {PlistValue::makeString("as is"), "as is"},
        {PlistValue::makeArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::stringValue(c.value), c.text);

    // Any real reads back to itself.
    for (double d : {1.0 / 3, 2.0 / 3 * 1e-300, 123456.789, 5e-324, 1.7976931348623157e308}) {
        // The values include the smallest subnormal (5e-324) and the largest finite double, where
        // too few digits would read back as a neighbour or as infinity.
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
    // YES, yes, true and TRUE are true whatever their integer reading. Other text is true only
    // when its leading integer is nonzero, so 000, -0 and x1 are false. The integer reading skips
    // leading blanks, takes a sign and stops at the first non-digit ("  42x" gives 42). It clamps
    // to int range: 99999999999 gives 2147483647.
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
    // For non-string values, any nonzero integer is true. A real is truncated toward zero (2.9
    // gives 2) and clamped when out of range (1e30 gives INT_MAX), and NaN gives 0.
    EXPECT_TRUE(host::boolValue(PlistValue::makeInteger(2)));
    EXPECT_FALSE(host::boolValue(PlistValue::makeInteger(0)));
    EXPECT_EQ(host::intValue(PlistValue::makeBoolean(true)), 1);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(2.9)), 2);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(1e30)), 2147483647);
    EXPECT_EQ(host::intValue(PlistValue::makeReal(std::nan(""))), 0);
}

// --- Hostile inputs.

using fixtures::putBigEndian;

// A binary list of count objects where object i is an array holding refsPerArray
// references to object i + 1 (the last is empty): a chain when 1, a doubling DAG when 2.
std::string binaryChain(uint64_t count, int refsPerArray)
{
    fixtures::BinaryPlist list;
    // Object 0 is the top and each array refers to the next index, so the depth equals count. With
    // two references per array the file stays small, but expanding every reference reaches the
    // last object along 2^(count-1) paths.
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t next = static_cast<uint32_t>(i + 1);
        // The last object gets an empty array, so every reference stays below count.
        list.add(fixtures::BinaryPlist::array(i + 1 < count ? std::vector<uint32_t>(refsPerArray, next)
                                                           : std::vector<uint32_t>()));
    }
    return list.bytes();
}

// Parses bytes in memory and reports only success; the value is thrown away.
bool parses(const std::string& bytes)
{
    PlistValue v;
    return host::parsePropertyList(bytes.data(), bytes.size(), v);
}

TEST(PropertyList, NestingAndExpansionAreBounded)
{
    // 200 levels parse and 300 do not, so the depth limit lies between the two.
    EXPECT_TRUE(parses(binaryChain(200, 1)));
    EXPECT_FALSE(parses(binaryChain(300, 1)));
    EXPECT_FALSE(parses(binaryChain(200000, 1)));  // would overflow libplist's recursion
    // Ten doubling levels reach the last array by 2^9 = 512 paths, few enough to pass.
    EXPECT_TRUE(parses(binaryChain(10, 2)));
    EXPECT_FALSE(parses(binaryChain(60, 2)));  // 2^60 nodes once shared references expand

    // Nested arrays with matching close tags: the XML counterpart of a chain with one reference
    // per level.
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

// A compact picture of a value: S[text], I[n], B[0|1], A(...), {key=...;}.
std::string shape(const PlistValue& v)
{
    // Reals, data and dates fall through to ?, so the tables compared through shape use only the
    // five kinds spelled out here.
    switch (v.type) {
    case PlistValue::Type::String:
        return "S[" + v.text + "]";
    case PlistValue::Type::Integer:
        return "I[" + std::to_string(v.integer) + "]";
    case PlistValue::Type::Boolean:
        return v.boolean ? "B[1]" : "B[0]";
    case PlistValue::Type::Array: {
        std::string out = "A(";
        for (const PlistValue& item : v.items)
            out += shape(item) + ",";
        return out + ")";
    }
    case PlistValue::Type::Dictionary: {
        std::string out = "{";
        for (const auto& entry : v.entries)
            out += entry.first + "=" + shape(entry.second) + ";";
        return out + "}";
    }
    default:
        return "?";
    }
}

TEST(PropertyList, XmlReadsAsTheXmlRulesSay)
{
    // Accepted forms. The plist wrapper may be left out, and a DOCTYPE may hold > inside quotes.
    // Character references become UTF-8 (&#xe9; gives c3 a9), and CDATA is taken literally.
    // Comments and processing instructions vanish even inside a string. Integers are read as C
    // reads them (0x10 is 16, 010 is 8). Empty elements give empty or zero values. A repeated key
    // keeps its first place with its last value. A key outside a dictionary is a string, a key
    // with no value is dropped, and quoted attribute values may hold >.
    const struct {
        const char* xml;
        const char* shape;
    } cases[] = {
        {"<plist><dict><key>a</key><integer>5</integer></dict></plist>", "{a=I[5];}"},
        {"<dict><key>a</key><integer>5</integer></dict>", "{a=I[5];}"},
        {"<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//x//y\" \"a>b.dtd\"><plist version=\"1.0\">"
         "<string>x&amp;y&lt;&#65;&#x42;&#xe9;</string></plist>",
         "S[x&y<AB\xc3\xa9]"},
        {"<plist><string><![CDATA[a<b>]]>c</string></plist>", "S[a<b>c]"},
        {"<plist><!-- <dict> --><?pi <dict>?><string>a<!-- </string> -->b<?p </string>?></string></plist>",
         "S[ab]"},
        {"<plist><array><integer> 12 </integer><integer>-3</integer><integer>0x10</integer>"
         "<integer>010</integer></array></plist>",
         "A(I[12],I[-3],I[16],I[8],)"},
        {"<plist><array><true/><false/><string/><array/><dict/></array></plist>", "A(B[1],B[0],S[],A(),{},)"},
        {"<plist><array><integer/><integer></integer><integer>-</integer></array></plist>", "A(I[0],I[0],I[0],)"},
        {"<plist><dict><key>a</key><string>1</string><key>b</key><string>2</string><key>a</key>"
         "<string>3</string></dict></plist>",
         "{a=S[3];b=S[2];}"},
        {"<plist><array><key>k</key></array></plist>", "A(S[k],)"},
        {"<plist><dict><key>lone</key></dict></plist>", "{}"},
        {"<plist ><array ><string a='x>y'>v</string></array ></plist >", "A(S[v],)"},
    };
    for (const auto& c : cases) {
        PlistValue v;
        // readError is printed on failure so the reason reaches the test log.
        ASSERT_TRUE(host::parsePropertyList(c.xml, std::strlen(c.xml), v)) << c.xml << ": " << host::readError();
        EXPECT_EQ(shape(v), c.shape) << c.xml;
    }

    // Refused: two keys in a row, a value with no key, an unknown element, an empty plist, markup
    // inside a string, bare text in an array, a named entity beyond XML's own, a reference to
    // character zero, an entity from an internal DTD, a mismatched close tag, an unclosed comment,
    // and a document cut short.
    const char* refused[] = {
        "<plist><dict><key>a</key><key>b</key><string>2</string></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",
        "<plist><foo/></plist>",
        "<plist></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><array>text<string>x</string></array></plist>",
        "<plist><string>a&nbsp;b</string></plist>",
        "<plist><string>&#0;</string></plist>",
        "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>",
        "<plist><array><string>a</string></dict></plist>",
        "<plist><!-- unclosed <string>a</string></plist>",
        "<plist><array><string>a</string>",
    };
    for (const char* xml : refused) {
        PlistValue v;
        EXPECT_FALSE(host::parsePropertyList(xml, std::strlen(xml), v)) << xml;
        // Every refusal must leave a reason, not just return false.
        EXPECT_FALSE(host::readError().empty()) << xml;
    }
}

// Dates are read field by field from outside text: any number in any field must give
// a date or the epoch, never overflow on the way.
TEST(PropertyList, XmlDatesOfAnyFieldValues)
{
    // Expected seconds count from 2001-01-01T00:00:00Z. One day and one second later is 86400 + 1
    // = 86401, and 1970 lies 11,323 days earlier, at -978307200. Text that is no date gives that
    // same 1970 value. The extreme and overflowing fields only have to give a finite result.
    const struct {
        const char* text;
        double seconds;  // since 2001, or NAN for "any finite value"
    } cases[] = {
        {"2001-01-01T00:00:00Z", 0.0},
        {"2001-01-02T00:00:01Z", 86401.0},
        {"1970-01-01T00:00:00Z", -978307200.0},
        {"not a date", -978307200.0},
        {"-2147483648-01-01T00:00:00Z", NAN},
        {"2147483647-12-31T23:59:59Z", NAN},
        {"2001--2147483648-01T00:00:00Z", NAN},
        {"2001-01--2147483648T-2147483648:-2147483648:-2147483648Z", NAN},
        {"99999999999999999999-01-01T00:00:00Z", NAN},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<plist><date>") + c.text + "</date></plist>";
        PlistValue v;
        ASSERT_TRUE(host::parsePropertyList(xml.data(), xml.size(), v)) << c.text;
        ASSERT_EQ(v.type, PlistValue::Type::Date) << c.text;
        // NaN marks the cases where only finiteness is checked, not an exact value.
        if (std::isnan(c.seconds))
            EXPECT_TRUE(std::isfinite(v.real)) << c.text;
        else
            EXPECT_EQ(v.real, c.seconds) << c.text;
    }
}

// Numbers are read as the C library reads C notation, whether the text is a plain decimal
// or anything else: signs, bases, blanks, trailing text, overflow.
TEST(PropertyList, XmlNumbersReadAsTheCLibraryReadsThem)
{
    // The table matches C's base-0 reading. Blanks (vertical tab included) and a sign are skipped,
    // 0x means hex and a leading 0 means octal, so 08 stops after the 0 and 1e3 stops at the e.
    // Past INT64_MAX the text is read as unsigned and kept as its bits: 2^63 becomes INT64_MIN and
    // 2^64-1 becomes -1. Beyond 2^64-1 the value stays all ones, and below INT64_MIN it clamps.
    const struct {
        const char* text;
        int64_t value;
    } integers[] = {
        {"0", 0},
        {"-0", 0},
        {" 12 ", 12},
        {"\n\t7", 7},
        {"+5", 5},
        {"12abc", 12},
        {"1e3", 1},
        {"010", 8},
        {"08", 0},
        {"0x1F", 31},
        {"-0x10", -16},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"\v9", 9},
        {"123456789012345678", 123456789012345678},
        {"-123456789012345678", -123456789012345678},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
        {"9223372036854775808", INT64_MIN},  // unsigned, kept as its bit pattern
        {"18446744073709551615", -1},
        {"99999999999999999999", -1},
    };
    for (const auto& c : integers) {
        const std::string xml = std::string("<plist><integer>") + c.text + "</integer></plist>";
        PlistValue v;
        ASSERT_TRUE(host::parsePropertyList(xml.data(), xml.size(), v)) << c.text;
        ASSERT_EQ(v.type, PlistValue::Type::Integer) << c.text;
        EXPECT_EQ(v.integer, c.value) << c.text;
    }

    const double inf = std::numeric_limits<double>::infinity();
    // Hex floats are read (0x1p3 is 8). A dangling exponent is ignored (1e gives 1) and trailing
    // text is dropped. Overflow gives infinity of the matching sign and underflow gives 0. The
    // smallest subnormal survives, and a long decimal expansion of 0.1 rounds to the nearest
    // double.
    const struct {
        const char* text;
        double value;
    } reals[] = {
        {"0.18000000715255737", 0.18000000715255737},
        {"1", 1.0},
        {" -2.25\n", -2.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.5", -0.5},
        {"1e-3", 0.001},
        {"2.5E+2", 250.0},
        {"+1.5", 1.5},
        {"0x1p3", 8.0},
        {"1e", 1.0},
        {"3.5kg", 3.5},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"0.1000000000000000055511151231257827", 0.1},
        {"inf", inf},
        {"", 0.0},
        {"-", 0.0},
        {"x", 0.0},
    };
    for (const auto& c : reals) {
        const std::string xml = std::string("<plist><real>") + c.text + "</real></plist>";
        PlistValue v;
        ASSERT_TRUE(host::parsePropertyList(xml.data(), xml.size(), v)) << c.text;
        ASSERT_EQ(v.type, PlistValue::Type::Real) << c.text;
        EXPECT_EQ(v.real, c.value) << c.text;
    }
    // NaN is checked apart because it never compares equal, not even to itself.
    PlistValue v;
    const char* notANumber = "<plist><real>nan</real></plist>";
    ASSERT_TRUE(host::parsePropertyList(notANumber, std::strlen(notANumber), v));
    EXPECT_TRUE(std::isnan(v.real));
}

// Text made of several pieces (entities, CDATA, skipped markup between runs) reads whole,
// in keys as in values; long texts and empty ones alike.
TEST(PropertyList, XmlTextInPieces)
{
    // 300 characters stand on each side of the reference, which becomes three UTF-8 bytes between
    // them. The data element's base64 is split across indented lines, and that whitespace must be
    // skipped.
    const std::string longRun(300, 'q');
    const std::string xml = "<plist><dict>"
                            "<key>a&lt;b</key><string>x&amp;y<![CDATA[<z>]]>w<!-- c -->v<?p i?>u</string>"
                            "<key>long</key><string>" + longRun + "&#x263A;" + longRun + "</string>"
                            "<key><![CDATA[cdata key]]></key><string></string>"
                            "<key>data</key><data>\n  aGVs\n  bG8=\n</data>"
                            "<key>plain key of some length</key><string>plain text of some length</string>"
                            "</dict></plist>";
    PlistValue v;
    ASSERT_TRUE(host::parsePropertyList(xml.data(), xml.size(), v)) << host::readError();
    // Five keys, in document order. Entry 0 shows that an entity in a key is decoded, and that
    // comment and processing-instruction pieces drop out of a value.
    ASSERT_EQ(v.entries.size(), 5u);
    EXPECT_EQ(v.entries[0].first, "a<b");
    EXPECT_EQ(v.entries[0].second.text, "x&y<z>wvu");
    EXPECT_EQ(v.entries[1].second.text, longRun + "\xe2\x98\xba" + longRun);
    EXPECT_EQ(v.entries[2].first, "cdata key");
    EXPECT_EQ(v.entries[2].second.text, "");
    EXPECT_EQ(v.entries[3].second.type, PlistValue::Type::Data);
    EXPECT_EQ(v.entries[3].second.text, "hello");
    EXPECT_EQ(v.entries[4].first, "plain key of some length");
    EXPECT_EQ(v.entries[4].second.text, "plain text of some length");

    // An end tag that does not close the element, or none at all, is still refused.
    for (const char* bad : {"<plist><string>abc</stringx></plist>", "<plist><string>abc</strin></plist>",
                            "<plist><integer>1</integer", "<plist><string>abc</string",
                            "<plist><array><![CDATA[x]]></array></plist>",
                            "<plist><array><string>x</string><!DOCTYPE a></array></plist>",
                            "<plist><string>a&amp</string></plist>", "<plist><real>1<real/></real></plist>"}) {
        // v is reused, so a refusal after an earlier success must still report its own reason. The
        // cases: close-tag names that extend or shorten the open name, a last tag missing its >,
        // CDATA or a DOCTYPE where only elements may stand, an entity with no semicolon, and an
        // element inside a real.
        EXPECT_FALSE(host::parsePropertyList(bad, std::strlen(bad), v)) << bad;
        EXPECT_FALSE(host::readError().empty()) << bad;
    }
}

// A key repeated in a large dictionary replaces the value in its first place, as in a
// small one, however far apart the two are and however the dictionary grew between.
TEST(PropertyList, XmlRepeatedKeysInLargeDictionaries)
{
    // 300 distinct keys come first, then six repeats with negated values, then one new key, so the
    // result must hold 301 entries.
    std::string xml = "<plist><dict>";
    for (int i = 0; i < 300; ++i)
        xml += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    // The repeats hit the first and last keys, one in the middle and three around 16, each long
    // after its first appearance.
    for (int i : {0, 15, 16, 17, 150, 299})
        xml += "<key>k" + std::to_string(i) + "</key><integer>-" + std::to_string(i) + "</integer>";
    xml += "<key>last</key><true/></dict></plist>";
    PlistValue v;
    ASSERT_TRUE(host::parsePropertyList(xml.data(), xml.size(), v)) << host::readError();
    ASSERT_EQ(v.entries.size(), 301u);
    for (int i = 0; i < 300; ++i) {
        // Mirrors the repeats above: each repeated key stays at its first index i, now holding -i.
        const bool replaced = i == 0 || i == 15 || i == 16 || i == 17 || i == 150 || i == 299;
        EXPECT_EQ(v.entries[i].first, "k" + std::to_string(i));
        EXPECT_EQ(v.entries[i].second.integer, replaced ? -i : i) << i;
    }
    EXPECT_EQ(v.entries[300].first, "last");
}

// Markup the reader skips (processing instructions, comments, CDATA) cannot hide how
// deep a list nests: 200,000 arrays in 7 MB, each level followed by close tags in
// such markup, are refused at the 257th level, long before the end.
TEST(PropertyList, XmlNestingCannotHideInSkippedMarkup)
{
    // Each level opens an array and then hides two close tags in a processing instruction, a
    // comment or CDATA, in turn. A reader that took them as real would see the depth fall back and
    // never reach the limit. The CDATA kind sits inside a string element, so it adds a sibling,
    // not a level.
    auto nest = [](int depth) {
        std::string s = "<plist>";
        for (int i = 0; i < depth; ++i) {
            s += "<array>";
            s += i % 3 == 0 ? "<?pi </array></array>?>" : i % 3 == 1 ? "<!-- </array></array> -->"
                                                                       : "<string><![CDATA[</array></array>]]></string>";
        }
        for (int i = 0; i < depth; ++i)
            s += "</array>";
        return s + "</plist>";
    };
    PlistValue v;
    // Exactly the limit must still parse, with all three kinds of hidden markup.
    const std::string allowed = nest(kMaxPlistDepthForTests);
    ASSERT_TRUE(host::parsePropertyList(allowed.data(), allowed.size(), v)) << host::readError();
    const std::string hostile = nest(200000);
    // More than 5 MiB confirms the input is as large as the test means it to be.
    EXPECT_GT(hostile.size(), 5u << 20);
    EXPECT_FALSE(host::parsePropertyList(hostile.data(), hostile.size(), v));
    EXPECT_EQ(host::readError(), "nested deeper than 256");
}

// Shared references are bounded by the bytes they expand to, keys included, and each
// key is checked once however many entries share it.
TEST(PropertyList, BinarySharedReferencesAreBoundedByTheirExpansion)
{
    using fixtures::BinaryPlist;
    // Object 0 is an array of uses references to one string of length characters; expanded, it
    // takes uses × length bytes.
    auto sharedString = [](uint32_t uses, size_t length) {
        BinaryPlist list;
        list.add(BinaryPlist::array(std::vector<uint32_t>(uses, 1)));
        list.add(BinaryPlist::ascii(std::string(length, 's')));
        return list.bytes();
    };
    // A dictionary of entries pairs, every key referring to object 1 and every value to object 2;
    // expanded, the keys alone take entries × length bytes.
    auto sharedKey = [](uint32_t entries, size_t length) {
        BinaryPlist list;
        list.add(BinaryPlist::dictionary(std::vector<uint32_t>(entries, 1), std::vector<uint32_t>(entries, 2)));
        list.add(BinaryPlist::ascii(std::string(length, 'k')));
        list.add(BinaryPlist::ascii("v"));
        return list.bytes();
    };
    PlistValue v;
    // 100 strings of 1 KiB, and 10,000 keys of 1 KiB (about 10 MB), stay under the limit and must
    // parse.
    const std::string fine = sharedString(100, 1024);
    ASSERT_TRUE(host::parsePropertyList(fine.data(), fine.size(), v)) << host::readError();
    EXPECT_EQ(v.items.size(), 100u);
    const std::string manyKeys = sharedKey(10000, 1024);
    ASSERT_TRUE(host::parsePropertyList(manyKeys.data(), manyKeys.size(), v)) << host::readError();

    // 2,000 uses of a 1 MiB string (a 1 MiB file) would take 2 GiB; 2,000 entries of one
    // 1 MiB key the same; 600,000 entries of one 2.5 MiB key (a 5 MB file) far more.
    const std::string hostile[] = {sharedString(2000, 1 << 20), sharedKey(2000, 1 << 20),
                                   sharedKey(600000, 5 << 19)};
    for (const std::string& bytes : hostile) {
        EXPECT_FALSE(host::parsePropertyList(bytes.data(), bytes.size(), v)) << bytes.size();
        EXPECT_EQ(host::readError(), "shared values expand to more than 128 MiB") << bytes.size();
    }
}

// A binary array of 600,000 values (a 2.4 MB file) reads back whole and in order.
// Fetching the items by index walked the array from its start for each one, n^2 / 2
// steps: a quarter of an hour for this list.
TEST(PropertyList, LargeBinaryArraysAreReadInOnePass)
{
    using fixtures::BinaryPlist;
    // Item i refers to object 1 + i % 3, so the items cycle through a, b and c.
    constexpr uint32_t kItems = 600000;
    const char* const texts[] = {"a", "b", "c"};
    BinaryPlist list;
    std::vector<uint32_t> refs(kItems);
    for (uint32_t i = 0; i < kItems; ++i)
        refs[i] = 1 + i % 3;
    list.add(BinaryPlist::array(refs));
    for (const char* text : texts)
        list.add(BinaryPlist::ascii(text));
    const std::string bytes = list.bytes();
    PlistValue v;
    ASSERT_TRUE(host::parsePropertyList(bytes.data(), bytes.size(), v)) << host::readError();
    ASSERT_EQ(v.items.size(), kItems);
    // The three indices land once on each text: 0 on a, 300001 (remainder 1) on b, and 599999
    // (remainder 2) on c.
    for (uint32_t i : {0u, kItems / 2 + 1, kItems - 1})
        EXPECT_EQ(v.items[i].text, texts[i % 3]) << i;
}

TEST(PropertyList, MalformedBinaryIsRefused)
{
    // A five-object chain that parses; each case below changes or cuts it in one place.
    const std::string good = binaryChain(5, 1);
    ASSERT_TRUE(parses(good));
    // The trailer is the last 32 bytes. The offset size sits 26 from the end and the reference
    // size 25. Then come the big-endian 8-byte object count, top object and offset-table offset,
    // ending 17, 9 and 1 from the end, so these edits hit each field's low byte.
    auto withTrailerByte = [&](size_t fromEnd, char value) {
        std::string bad = good;
        bad[bad.size() - fromEnd] = value;
        return bad;
    };
    // Empty input, the header alone, a trailer one byte short, and the header with a trailer but
    // most objects and the offset table cut out between them.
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

    // Byte 9 follows the 8-byte header and the first array's marker, so it is the high byte of
    // that array's first 4-byte reference.
    std::string badRef = good;
    badRef[9] = 0x7f;  // first array's reference points past the objects
    EXPECT_FALSE(parses(badRef));
}

// A binary dictionary with one key (as raw ASCII or UTF-16 bytes) mapped to "x".
std::string binaryDictionary(const std::string& keyBytes, bool utf16)
{
    using fixtures::BinaryPlist;
    // Marker kind 5 is ASCII and 6 is UTF-16. The count is in characters, so UTF-16 bytes are
    // halved.
    BinaryPlist list;
    list.add(BinaryPlist::dictionary({1}, {2}));
    list.add(BinaryPlist::marker(utf16 ? 0x6 : 0x5, keyBytes.size() / (utf16 ? 2 : 1)) + keyBytes);
    list.add(BinaryPlist::ascii("x"));
    return list.bytes();
}

TEST(PropertyList, BinaryKeysMustBeStringsAndObjectsMustFit)
{
    PlistValue v;
    std::string good = binaryDictionary("ab", false);
    ASSERT_TRUE(host::parsePropertyList(good.data(), good.size(), v));
    ASSERT_NE(v.find("ab"), nullptr);
    EXPECT_EQ(v.find("ab")->text, "x");
    // Big-endian UTF-16 for ab must be found under the UTF-8 key ab.
    std::string wide = binaryDictionary(std::string("\0a\0b", 4), true);
    ASSERT_TRUE(host::parsePropertyList(wide.data(), wide.size(), v));
    EXPECT_NE(v.find("ab"), nullptr);

    // libplist would abort the program on these.
    EXPECT_FALSE(parses(binaryDictionary(std::string("a\0b", 3), false)));
    // A UTF-16 key holding a zero unit must be refused, like the ASCII key with an embedded NUL
    // before it.
    EXPECT_FALSE(parses(binaryDictionary(std::string("\0a\0\0", 4), true)));
    // The header (8 bytes) and the dictionary (a marker, two 4-byte references) come
    // first: the key object starts at 17 and the value ("x") at 20.
    const size_t key = 17, value = 20;
    // 0x52 marks an ASCII string of two characters and 0x51 one of one character. These asserts
    // pin the offsets that the edits below rely on.
    ASSERT_EQ(good.substr(key, 3), "\x52" "ab");
    ASSERT_EQ(good.substr(value, 2), "\x51x");
    std::string numberKey = good;
    numberKey[key] = 0x10;  // the key object becomes an integer
    EXPECT_FALSE(parses(numberKey));

    std::string longValue = good;
    longValue[value] = 0x5E;  // the value claims 14 characters, running into the offset table
    EXPECT_FALSE(parses(longValue));
    std::string badKind = good;
    badKind[value] = 0x71;  // no such object kind
    EXPECT_FALSE(parses(badKind));
}

TEST(PropertyList, FilesThatAreNotListsAreRefused)
{
    testsupport::TempFolders temp;
    PlistValue v;
    // A missing file, a folder, and a text file that is no list must all fail.
    EXPECT_FALSE(host::readPropertyList(temp.root() + "missing.plist", v));
    EXPECT_FALSE(host::readPropertyList(temp.data(), v));
    testsupport::writeFile(temp.data() + "text.plist", "just text");
    EXPECT_FALSE(host::readPropertyList(temp.data() + "text.plist", v));

    // Larger than any list the program reads: refused before reading (a sparse file).
    std::string huge = temp.data() + "huge.plist";
    testsupport::writeFile(huge, "<plist>");
    // truncate extends the file one byte past the limit without writing the data.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(host::kMaxPlistFileSize) + 1), 0);
    EXPECT_FALSE(host::readPropertyList(huge, v));
}

// Counts a folder's entries other than . and ..; the tests use it to see that no temporary file is
// left beside the written one.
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
    // The second write replaces the first whole.
    ASSERT_TRUE(host::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(testsupport::readFile(path), "second");
    EXPECT_EQ(entriesIn(temp.data()), 1u);  // no temporary file left behind

    // A missing parent folder and a path that is itself a folder must both report failure.
    EXPECT_FALSE(host::writeFileAtomically(temp.root() + "no/such/dir/f.txt", "x", 1));
    EXPECT_FALSE(host::writeFileAtomically(temp.data(), "x", 1));
    EXPECT_FALSE(host::writePropertyList(temp.root() + "no/such/dir/l.plist", sample()));

    mkdir((temp.data() + "sub").c_str(), 0755);
    EXPECT_FALSE(host::writeFileAtomically(temp.data() + "sub", "x", 1));  // cannot replace a folder
    // The two entries are f.txt and sub: the failed write left nothing behind.
    EXPECT_EQ(entriesIn(temp.data()), 2u);
}

// Writers of one file, in threads or in processes of their own, never fail and never wait
// for one another: every write that reports success has put one writer's whole file in
// place, never a mix or a half-written one, and the last leaves no temporary file.
TEST(AtomicFile, WritersOfOneFileEachPutTheirWholeFileInPlace)
{
    // 4 writers each write 40 files of 256 KiB, every file filled with its writer's own letter.
    // Any mix of writers, or any short file, then shows up as a size or letter mismatch.
    constexpr int kWriters = 4, kWrites = 40;
    constexpr size_t kSize = 256 * 1024;
    for (const bool processes : {false, true}) {
        // A fresh folder per mode, so the entry count at the end sees only this mode's files.
        testsupport::TempFolders temp;
        const std::string path = temp.data() + "f.txt";
        ASSERT_TRUE(host::Paths::makeDirs(temp.data()));
        // In process mode, each child holds its own copies of these counters after fork; they come
        // back through the exit status below.
        std::atomic<int> failed{0}, torn{0};
        const auto write = [&](int w) {
            const std::string bytes(kSize, char('a' + w));
            for (int i = 0; i < kWrites; ++i) {
                if (!host::writeFileAtomically(path, bytes.data(), bytes.size())) {
                    ++failed;
                    continue;
                }
                const std::string now = testsupport::readFile(path);
                if (now.size() != kSize || now.find_first_not_of(now[0]) != std::string::npos)
                    ++torn;
            }
        };
        if (processes) {
            std::vector<pid_t> children;
            for (int w = 0; w < kWriters; ++w) {
                const pid_t child = fork();
                if (child == 0) {
                    write(w);
                    // Bit 1 reports failures and bit 2 torn reads. _exit keeps the child from
                    // running the parent's exit handlers and static destructors.
                    _exit((failed != 0 ? 1 : 0) | (torn != 0 ? 2 : 0));
                }
                children.push_back(child);
            }
            for (const pid_t child : children) {
                int status = -1;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                // A child that was killed has no exit status, so it fails here.
                ASSERT_TRUE(WIFEXITED(status)) << status;
                failed += WEXITSTATUS(status) & 1;
                torn += (WEXITSTATUS(status) & 2) != 0;
            }
        } else {
            std::vector<std::thread> writers;
            for (int w = 0; w < kWriters; ++w)
                writers.emplace_back(write, w);
            for (std::thread& writer : writers)
                writer.join();
        }
        EXPECT_EQ(failed.load(), 0) << processes;
        EXPECT_EQ(torn.load(), 0) << processes;
        EXPECT_EQ(entriesIn(temp.data()), 1u) << processes;
    }
}

// Whatever a killed writer, or anyone, left by a temporary file's name (the fixed one of the
// last version, or a random one) is cleared away, and nothing is written through it; what
// is not a file of its own is not even opened.
TEST(AtomicFile, WritesNothingThroughWhatIsLeftByTheTemporaryName)
{
    // Each case leaves one kind of object by the temporary name and, where it can, points it at
    // other, which lies outside the data folder.
    testsupport::TempFolders temp;
    const std::string path = temp.data() + "f.txt", other = temp.root() + "other";
    const struct {
        const char* left;
        int (*make)(const std::string& other, const std::string& temporary);
        // Only the stale regular file may be opened; the other four cases keep the default false.
        bool mayBeOpened = false;
    } cases[] = {
        {"a symbolic link", [](const std::string& o, const std::string& t) { return symlink(o.c_str(), t.c_str()); }},
        {"a hard link", [](const std::string& o, const std::string& t) { return link(o.c_str(), t.c_str()); }},
        {"a pipe", [](const std::string&, const std::string& t) { return mkfifo(t.c_str(), 0600); }},
        {"a socket", [](const std::string&, const std::string& t) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // A path too long for a socket address returns -1, which fails the ASSERT below
             // instead of skipping the case.
             if (t.size() >= sizeof address.sun_path)
                 return -1;
             t.copy(address.sun_path, t.size());
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             // bind leaves the socket file in the folder after the descriptor is closed.
             close(fd);
             return bound;
         }},
        {"a stale file", [](const std::string&, const std::string& t) { return testsupport::writeFile(t, "stale stale") ? 0 : -1; }, true},
    };
    // Both a fixed temporary name and one with a random-looking tail are tried against every kind
    // of leftover.
    for (const char* suffix : {".tmp", ".tmp-Ab12Cd"})
        for (const auto& c : cases) {
            // other is rewritten each round, so its content check below is fresh.
            ASSERT_TRUE(testsupport::writeFile(other, "untouched"));
            ASSERT_EQ(c.make(other, path + suffix), 0) << c.left << suffix;
            // The watch starts after the leftover is made, so only opens during the write are
            // recorded.
            testsupport::FileOpenWatch watch({other, path + suffix});
            ASSERT_TRUE(watch.watching()) << c.left << suffix;
            EXPECT_TRUE(host::writeFileAtomically(path, "new", 3, 0600)) << c.left << suffix;
            if (!c.mayBeOpened) {
                EXPECT_EQ(watch.opened(), std::vector<std::string>()) << c.left << suffix;
            }
            EXPECT_EQ(testsupport::readFile(path), "new") << c.left << suffix;
            EXPECT_EQ(testsupport::readFile(other), "untouched") << c.left << suffix;
            // One entry means the leftover was cleared and no new temporary file remains.
            EXPECT_EQ(entriesIn(temp.data()), 1u) << c.left << suffix;
        }
}

} // namespace
