/*
 * Checks base64 decoding through two entry points. base64Decode allocates the output and hands it
 * back. _base64Decode writes into the caller's buffer and returns an error flag. The decode helper
 * turns the allocated result into a string and frees it with delete[]. The cases cover full and
 * padded groups, skipped bytes, truncation, errors and buffer bounds.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/base64.h"

namespace {

// ok is true when a buffer came back. bytes holds exactly the decoded length, so it can carry zero
// bytes.
struct Decoded {
    bool ok;
    std::string bytes;
};

Decoded decode(const std::string& text)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(1);  // must be overwritten
    unsigned int length =
        cc::base64Decode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()), &out);
    // A null buffer means an error. Otherwise exactly length bytes are copied, which keeps
    // embedded zero bytes.
    Decoded result{out != nullptr, out ? std::string(reinterpret_cast<char*>(out), length) : std::string()};
    // The caller owns the returned buffer and must free it with delete[].
    delete[] out;
    return result;
}

TEST(Base64, DecodesGroupsPaddingAndSkipsForeignBytes)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    // A trailing group without "=" is dropped, as in "QUJDQU", which yields only the first group's
    // "ABC".
    const Case cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUJDREVG", "ABCDEF"},
        {"QUJD\nREVG\r\n", "ABCDEF"},
        {" Q U\tJ D ", "ABC"},
        {"QUJD*&^%REVG", "ABCDEF"},     // bytes outside the alphabet are skipped
        {"QUI=garbage", "AB"},          // "=" ends the text
        {"QUJ", ""},                    // incomplete group without "=" is dropped
        {"QUJDQU", "ABC"},
        {"", ""},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {"AAAA", std::string(3, '\0')},
    };
    for (const Case& c : cases) {
        Decoded d = decode(c.text);
        EXPECT_EQ(d.bytes, c.bytes) << c.text;
    }
}

TEST(Base64, LoneCharacterBeforePaddingIsAnError)
{
    // A single character before padding carries fewer bits than one byte. Each text therefore
    // fails with length 0 and a null buffer, even after a full group as in "QUJDQ=".
    for (const char* text : {"Q===", "QUJDQ=", "Q="}) {
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        unsigned int length =
            cc::base64Decode(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(strlen(text)), &out);
        EXPECT_EQ(length, 0u) << text;
        EXPECT_EQ(out, nullptr) << text;
    }
}

TEST(Base64, WorkerReportsErrorsAndLengthIntoCallerBuffer)
{
    const std::string text = "QUJDQUI=";
    // For 8 characters this gives 8 * 3 / 4 + 1 = 7 bytes. All are preset to 0xEE to detect any
    // write past the decoded data.
    std::vector<unsigned char> out(text.size() * 3 / 4 + 1, 0xEE);
    unsigned int length = 99;
    // The worker returns 0 on success and stores the decoded length, 3 + 2 = 5 for this text.
    EXPECT_EQ(cc::_base64Decode(reinterpret_cast<const unsigned char*>(text.data()), 8, out.data(), &length), 0);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 5), "ABCAB");
    EXPECT_EQ(out[5], 0xEE);  // nothing written past the decoded bytes

    // A return of 1 signals the same lone-character error as above.
    EXPECT_EQ(cc::_base64Decode(reinterpret_cast<const unsigned char*>("Q="), 2, out.data(), &length), 1);
}

TEST(Base64, WorstCaseInputStaysWithinTheAllocatedBuffer)
{
    // Three alphabet characters then "=" gives the most output per input byte; under
    // AddressSanitizer any write past the buffer fails the test.
    for (size_t n = 0; n < 64; ++n) {
        std::string text(n, 'Q');
        text += '=';
        decode(text);
        decode(std::string(n, 'Q'));
    }
}

} // namespace
