/*
 * Checks the UTF-8 to UTF-16 converter and the UTF-16 helpers from ccUTF8.h against fixed tables
 * and against every scalar value. convert wraps each call and records three things: whether a
 * buffer came back, the units before the terminator, and what the length out-parameter holds.
 * appendUtf8 builds UTF-8 bytes by itself, so the exhaustive sweep does not rely on the converter
 * it checks. The remaining tests work on vectors of units: whitespace classification, trimming of
 * the trailing run, and searching from the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ccUTF8.h"

using namespace cc;

namespace {

using Units = std::vector<unsigned short>;

// Result of one conversion; length starts at -7 so a call that never writes its out-parameter
// stays recognisable.
struct Converted {
    bool ok = false;
    Units units;
    int length = -7;
};

Converted convert(const std::string& bytes)
{
    Converted result;
    // The returned buffer is freed with delete[] through unique_ptr. A null return leaves ok false
    // and units empty.
    std::unique_ptr<unsigned short[]> buffer(cc_utf8_to_utf16(bytes.c_str(), &result.length));
    if (buffer) {
        result.ok = true;
        // Copying stops at the first zero unit, so the terminator is not part of the vector.
        result.units = cc_utf16_vec_from_utf16_str(buffer.get());
    }
    return result;
}

// Encodes one code point as 1 to 4 bytes chosen by its range. For 0x4E2D the three-byte branch
// gives 0xE0|4 = E4, 0x80|0x38 = B8 and 0x80|0x2D = AD, the bytes the table case pairs with
// 0x4E2D.
void appendUtf8(std::string& out, unsigned int cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

TEST(cc_utf8_to_utf16, ConvertsWellFormedText)
{
    struct Case {
        std::string bytes;
        Units units;
    };
    // Each row pairs bytes with the expected units. The boundary rows put the last and first value
    // of each encoded length side by side, and characters above 0xFFFF expect a surrogate pair.
    const Case cases[] = {
        {"", {}},
        {"abc", {'a', 'b', 'c'}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z", {'a', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, 'z'}},
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80", {0x7F, 0x80, 0x7FF, 0x800}},
        {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", {0xD7FF, 0xE000, 0xFFFF}},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
    };
    for (const Case& c : cases) {
        const Converted r = convert(c.bytes);
        ASSERT_TRUE(r.ok) << testing::PrintToString(c.bytes);
        EXPECT_EQ(r.units, c.units) << testing::PrintToString(c.bytes);
        // The length counts UTF-16 units, so a four-byte character adds 2.
        EXPECT_EQ(r.length, static_cast<int>(c.units.size()));
    }
}

TEST(cc_utf8_to_utf16, EmptyTextGivesOnlyTheTerminator)
{
    int length = -1;
    std::unique_ptr<unsigned short[]> buffer(cc_utf8_to_utf16("", &length));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(cc_utf8_to_utf16(nullptr, &length), nullptr);
}

TEST(cc_utf8_to_utf16, EveryScalarValueRoundTrips)
{
    std::string text;
    Units expected;
    // Starts at 1 because a zero byte would end c_str() early. Surrogate code points are skipped:
    // they are not scalar values, and the rejection test expects them to fail.
    for (unsigned int cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        appendUtf8(text, cp);
        if (cp < 0x10000) {
            expected.push_back(static_cast<unsigned short>(cp));
        } else {
            // For 0x1F600, 0xF600 >> 10 is 0x3D, giving 0xD83D, and the low ten bits 0x200 give
            // 0xDE00.
            expected.push_back(static_cast<unsigned short>(0xD800 + ((cp - 0x10000) >> 10)));
            expected.push_back(static_cast<unsigned short>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    const Converted r = convert(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.length, static_cast<int>(expected.size()));
    // EXPECT_TRUE instead of EXPECT_EQ, so a failure does not print two vectors of more than a
    // million units.
    EXPECT_TRUE(r.units == expected);
}

TEST(cc_utf8_to_utf16, RejectsIllFormedInputWhole)
{
    const char* cases[] = {
        "\xC0\x80",             // overlong zero
        "\xC1\xBF",             // overlong two-byte form
        "\xE0\x80\x80",         // overlong three-byte form
        "\xE0\x9F\xBF",
        "\xF0\x80\x80\x80",     // overlong four-byte form
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",         // encoded surrogates
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\x80",                 // stray continuation bytes
        "\xBF",
        "a\x80z",
        "\xE4\xB8",             // cut short at the end
        "\xF0\x9F\x98",
        "\xC3",
        "\xE4\x41\xAD",         // a non-continuation in the middle
        "\xC3\xC3\xA9",
        "\xF0\x9F\x98\x80\x80", // a valid character followed by a stray byte
        "abc\xE4\xB8\xAD\xED\xA0\x80",
    };
    // Any ill-formed sequence nulls the whole result, even after a valid prefix, and length keeps
    // its -7.
    for (const char* bytes : cases) {
        int length = -7;
        EXPECT_EQ(cc_utf8_to_utf16(bytes, &length), nullptr) << testing::PrintToString(std::string(bytes));
        EXPECT_EQ(length, -7);
    }
}

TEST(UTF16, LengthAndVector)
{
    const unsigned short text[] = {'a', 0x4E2D, 'b', 0, 'c', 0};
    EXPECT_EQ(cc_wcslen(text), 3);
    EXPECT_EQ(cc_utf16_vec_from_utf16_str(text), (Units{'a', 0x4E2D, 'b'}));
    const unsigned short empty[] = {0};
    EXPECT_EQ(cc_wcslen(empty), 0);
    EXPECT_TRUE(cc_utf16_vec_from_utf16_str(empty).empty());
}

TEST(UTF16, WhiteSpaceSet)
{
    const unsigned short spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20,   0x85,   0xA0,   0x1680,
                                     0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    // 0x85, 0xA0 and 0x3000 must count as space, while 0x200B, 0xFEFF and 0x180E below must not.
    for (unsigned short c : spaces) {
        EXPECT_TRUE(isspace_unicode(c)) << std::hex << c;
    }
    const unsigned short others[] = {0x00, 0x08, 0x0E, 0x1F, 'a', 0x84, 0x86, 0x9F, 0x1FFF,
                                     0x200B, 0x2027, 0x202A, 0x2060, 0x3001, 0xFEFF, 0x180E};
    for (unsigned short c : others) {
        EXPECT_FALSE(isspace_unicode(c)) << std::hex << c;
    }
}

TEST(UTF16, TrimRemovesOnlyTheTrailingRun)
{
    struct Case {
        Units in, out;
    };
    // Only the trailing run goes: leading space stays, input that is all space becomes empty, and
    // 0xA0 and 0x3000 count as whitespace.
    const Case cases[] = {
        {{'a', ' ', 'b', ' ', 0x3000}, {'a', ' ', 'b'}},
        {{'a', 'b'}, {'a', 'b'}},
        {{' ', ' ', ' '}, {}},
        {{' ', 'a'}, {' ', 'a'}},
        {{}, {}},
        {{'a', 0x00A0, '\t', '\n'}, {'a'}},
    };
    // Each case is taken by value, so trimming changes a copy.
    for (Case c : cases) {
        cc_utf8_trim_ws(&c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(UTF16, FindLastNotChar)
{
    // Expects the index of the last element unequal to the character, or -1 when the vector is
    // empty or holds nothing else.
    EXPECT_EQ(cc_utf8_find_last_not_char({'a', ' ', ' '}, ' '), 0);
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', 'a', ' ', 'b'}, ' '), 3);
    EXPECT_EQ(cc_utf8_find_last_not_char({}, ' '), -1);
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', ' '}, ' '), -1);
}

} // namespace
