// The valuation reply's own reader: what it takes, the same as a reply parsed by jsoncpp and
// read strictly would give, and what it refuses whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Helper/QuvJson.h"
#include "HostileReplies.h"
#include "Network/ReplyCheck.h"
#include "Network/ValuationReply.h"

namespace {

// "uid:amount,..." of what was read, or "refused: why".
std::string read(const std::string& text)
{
    // The list starts with one entry of 9s, so a refusal that leaves anything behind gets the "
    // (prices left)" suffix. No refusal case below expects that suffix, so every refusal must
    // leave the list empty. A successful read of an empty list gives "", so the reader must also
    // replace the 9s rather than append to them.
    std::vector<EquipmentPrice> prices{{9, 9}};
    std::string why;
    // On refusal the reader returns false and puts the reason in why; the reason is passed through
    // as it stands.
    if (!readValuationReply(text, prices, why))
        return "refused: " + why + (prices.empty() ? "" : " (prices left)");
    // Only a successful read reaches here, so the text gives exactly the pairs that were read, in
    // the reply's order.
    std::ostringstream out;
    // A comma goes before each pair except the first, so two entries read as "1:500,3:0" and no
    // entries give "".
    for (size_t i = 0; i < prices.size(); ++i)
        out << (i ? "," : "") << prices[i].uid << ":" << prices[i].amount;
    return out.str();
}

// Entry i has uid i+1 and amount i % 7, with members in the server's order, price before uid. For
// example, i = 9 gives {"price":{"amount":2},"uid":10}. Uids run from 1 to n, so the last uid
// equals the count.
std::string entry(size_t i) { return R"({"price":{"amount":)" + std::to_string(i % 7) + R"(},"uid":)" + std::to_string(i + 1) + "}"; }

// Wraps the text of a list as the value of "equipments" in an object with one member.
std::string reply(const std::string& list) { return R"({"equipments":)" + list + "}"; }

// One entry's reply with its uid and amount as written.
std::string priced(const std::string& uid, const std::string& amount)
{
    // The uid and amount go in unquoted and exactly as given, so any spelling of a number can be
    // tried, including ones far past a double's range.
    return R"({"equipments": [{"uid": )" + uid + R"(, "price": {"amount": )" + amount + "}}]}";
}

// Numbers written long, past what a double or its exponent holds: their size is where their
// first digit stands, whatever the exponent's sign.
const std::string kHugeByDigits = "1" + std::string(400, '0') + "e-1";  // 10^399
// There are 400 zeros after the point, which puts the 1 far below the smallest double. A correct
// reader has to treat this as an underflow to 0, not as an error.
const std::string kTinyByDigits = "0." + std::string(400, '0') + "1";  // 10^-401
// An exponent of thirty digits is past what even a 64-bit integer holds, so the reader cannot just
// accumulate the exponent and scale by it.
const std::string kHugeExponent = "1e" + std::string(30, '9');
// This is the negative twin of kHugeExponent, so it stands for a value below any double rather
// than above.
const std::string kTinyExponent = "1e-" + std::string(30, '9');

// Each case names itself for the failure message and pairs a reply text with what read() should
// return for it.
struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

// EXPECT rather than ASSERT lets every case run even after one fails. The message is cut to 200
// bytes because some texts run to hundreds of kilobytes.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text), c.expected) << c.name << ": " << c.text.substr(0, 200);
}

TEST(ValuationReplyTest, ReadsTheServersFormAndAnyOtherSpellingOfIt)
{
    // Each case goes through read(), so a wrong value and a wrong refusal both show up as a
    // mismatched string.
    check({
        {"as the server writes it", R"({"equipments":[{"price":{"amount":500},"uid":1},{"price":{"amount":0},"uid":3}]})",
         "1:500,3:0"},
        {"space, members in another order, other members skipped",
         " {\n \"time\" : [1, {\"a\": [true, false, null]}, \"x\"],\t\"equipments\" : [ { \"uid\" : 7 , \"note\": {\"k\": []},"
         " \"price\" : { \"money\": \"copper\", \"amount\" : 12 } } ] , \"z\": -1.5e3 }\r\n",
         "7:12"},
        {"no equipments", R"({"coppers": 5})", ""},
        {"null equipments", R"({"equipments": null})", ""},
        {"an empty list", R"({"equipments": []})", ""},
        {"an empty object", "{}", ""},
        {"escaped keys", R"({"equipm\u0065nts": [{"\u0075id": 4, "pr\u0069ce": {"amount": 8}}]})", "4:8"},
        {"escapes and surrogate pairs in skipped strings",
         R"({"a": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "equipments": [{"uid": 1, "n": "\u4e2d", "price": {"amount": 2}}]})",
         "1:2"},
        {"a key that only decodes near one", R"({"equipments": [{"uid": 1, "uid\u0000": 2, "price": {"amount": 3}}]})", "1:3"},
        {"the last of a key holds",
         R"({"equipments": "x", "equipments": [{"uid": "x", "uid": 5, "price": 1, "price": {"amount": 1, "amount": 6}}]})",
         "5:6"},
        {"reals truncated", R"({"equipments": [{"uid": 2.9e1, "price": {"amount": 7.99}}, {"uid": 1E2, "price": {"amount": 1e0}}]})",
         "29:7,100:1"},
        {"the largest uid and amount",
         R"({"equipments": [{"uid": 18446744073709551615, "price": {"amount": 2147483647}}]})",
         "18446744073709551615:2147483647"},
        {"minus zero", R"({"equipments": [{"uid": -0, "price": {"amount": -0.5}}]})", "0:0"},
        {"an amount that is no price is left out",
         R"({"equipments": [{"uid": 1, "price": {"amount": -1}}, {"uid": 2, "price": {"amount": 2147483648}},)"
         R"( {"uid": 3, "price": {"amount": 99999999999999999999}}, {"uid": 4, "price": {"amount": 1e300}},)"
         R"( {"uid": 5, "price": {"amount": 4}}]})",
         "5:4"},
        {"a huge exponent", R"({"equipments": [{"uid": 1, "price": {"amount": 1e999}}, {"uid": 2, "price": {"amount": 1e-999}}]})",
         "2:0"},
        // Past a double's range or its exponent's: a large price is none, a small one is 0.
        {"a price large by its digits is left out", priced("1", kHugeByDigits), ""},
        {"a price large by its exponent is left out", priced("1", kHugeExponent), ""},
        {"a price small by its digits is 0", priced("1", kTinyByDigits), "1:0"},
        {"a price small by its exponent is 0", priced("1", kTinyExponent), "1:0"},
        {"a uid small by its digits is 0", priced(kTinyByDigits, "5"), "0:5"},
        {"a uid small by its exponent is 0", priced(kTinyExponent, "5"), "0:5"},
        {"a zero with a huge exponent", priced("0e" + std::string(30, '9'), "0." + std::string(30, '0') + "e99"), "0:0"},
        {"long numbers within range", priced("3.5" + std::string(400, '0'), "7." + std::string(400, '0') + "1e0"), "3:7"},
        {"numbers past a double's range where nothing is read",
         R"({"z": [1e999, -1e999, )" + kHugeByDigits + ", " + kTinyByDigits + R"(], "equipments": [{"uid": 1, "n": )" + kHugeExponent +
             R"(, "price": {"m": )" + kHugeByDigits + R"(, "amount": 2}}]})",
         "1:2"},
        // At the parser's bounds.
        {"a key and a string at the longest",
         R"({")" + std::string(QuvJson::kMaxStringBytes, 'k') + R"(": ")" + std::string(QuvJson::kMaxStringBytes, 'x') + R"("})", ""},
    });
    // At the cap.
    std::vector<EquipmentPrice> prices;
    // The reader is called directly here, because the cap case checks the size and the last entry
    // rather than a string of thousands of pairs.
    std::string why;
    // Exactly ReplyCaps::kItems entries must be accepted; one more is refused in the next test.
    // ASSERT stops the test before back() could be read from a short list.
    ASSERT_TRUE(readValuationReply(reply(hostile::list(ReplyCaps::kItems, entry)), prices, why)) << why;
    // The count must match exactly, so no entry at the cap is dropped or merged.
    ASSERT_EQ(prices.size(), ReplyCaps::kItems);
    // The last entry was built from i = kItems - 1, so its uid is kItems. This shows the entries
    // keep their order up to the end.
    EXPECT_EQ(prices.back().uid, ReplyCaps::kItems);
    // With the cap of 3000 named in the refusal messages below, the amount is 2999 % 7, which is
    // 3.
    EXPECT_EQ(prices.back().amount, int((ReplyCaps::kItems - 1) % 7));
}

// Covers replies refused whole. The "malformed at byte N" offsets count from zero at the byte
// where parsing stopped. For example, "{} x" stops at 3, the x, and "{}{}" stops at 2. Where the
// whole text fails to parse, the reason is always prefixed "not a JSON object".
TEST(ValuationReplyTest, RefusesWholeWhatCannotBeRead)
{
    // Three good entries, used as the base that hostile::truncated cuts short.
    const std::string good = reply(hostile::list(3, entry));
    // The object plus 1001 nested lists goes past the 1000-level bound. Compare notDeep, which
    // stays within it.
    const std::string deep = R"({"x": )" + std::string(1001, '[') + std::string(1001, ']') + "}";
    // Two entries past the cap, so that cutting the end still leaves more than kItems whole
    // entries.
    const std::string pastCap = reply(hostile::list(ReplyCaps::kItems + 2, entry));
    // The last three bytes are dropped, so the text ends inside the list. The expected error is a
    // malformed one at the text's end, not the cap error. The whole text must therefore parse
    // before the entries are counted.
    const std::string pastCapCut = pastCap.substr(0, pastCap.size() - 3);
    const std::string notDeep = R"({"x": )" + std::string(999, '[') + std::string(999, ']') + "}";
    // In "too many values", the kMaxValues zeros plus the list and the object that hold them go
    // one past the parser's value limit. A key is held to the same string length limit as any
    // other string.
    check({
        // Not JSON, or not one object.
        {"empty", "", "refused: not a JSON object"},
        {"a list", "[1, 2]", "refused: not a JSON object"},
        {"a string", R"("equipments")", "refused: not a JSON object"},
        {"truncated", hostile::truncated(good), "refused: not a JSON object (malformed at byte 54)"},
        {"cut in a string", R"({"equipments": [{"ui)", "refused: not a JSON object (malformed at byte 20)"},
        {"cut in a number", R"({"equipments": [{"uid": 12)", "refused: not a JSON object (malformed at byte 26)"},
        {"cut in an escape", R"({"a": "\u12)", "refused: not a JSON object (malformed at byte 9)"},
        {"trailing text", "{} x", "refused: not a JSON object (malformed at byte 3)"},
        {"two objects", "{}{}", "refused: not a JSON object (malformed at byte 2)"},
        {"a trailing comma", R"({"equipments": [],})", "refused: not a JSON object (malformed at byte 18)"},
        {"a trailing comma in the list", R"({"equipments": [{"uid": 1, "price": {"amount": 1}},]})",
         "refused: not a JSON object (malformed at byte 51)"},
        {"a missing colon", R"({"equipments" []})", "refused: not a JSON object (malformed at byte 14)"},
        {"a single-quoted key", "{'equipments': []}", "refused: not a JSON object (malformed at byte 1)"},
        {"a comment", "{/* c */}", "refused: not a JSON object (malformed at byte 1)"},
        {"a bad literal", R"({"a": nul})", "refused: not a JSON object (malformed at byte 6)"},
        {"a leading zero", R"({"equipments": [{"uid": 01, "price": {"amount": 1}}]})",
         "refused: not a JSON object (malformed at byte 25)"},
        {"a plus sign", R"({"a": +1})", "refused: not a JSON object (malformed at byte 6)"},
        {"a bare fraction", R"({"a": 1.})", "refused: not a JSON object (malformed at byte 8)"},
        {"a bare exponent", R"({"a": 1e})", "refused: not a JSON object (malformed at byte 8)"},
        {"a bad escape", R"({"a": "\x"})", "refused: not a JSON object (malformed at byte 8)"},
        {"bad hex", R"({"a": "\u12G4"})", "refused: not a JSON object (malformed at byte 11)"},
        {"a lone high surrogate", R"({"a": "\ud83d"})", "refused: not a JSON object (malformed at byte 13)"},
        {"a high surrogate before another escape", R"({"a": "\ud83d\u0041"})",
         "refused: not a JSON object (malformed at byte 19)"},
        {"a control character in a string", "{\"a\": \"x\ny\"}", "refused: not a JSON object (malformed at byte 8)"},
        {"an escape in a key cut", R"({"\u00)", "refused: not a JSON object (malformed at byte 4)"},
        // The parser's bounds.
        {"nested too deep", deep, "refused: not a JSON object (nested deeper than 1000)"},
        {"a string too long", R"({"a": ")" + std::string(QuvJson::kMaxStringBytes + 1, 'x') + R"("})",
         "refused: not a JSON object (a string longer than 65536 bytes)"},
        {"too many values", R"({"a": )" + hostile::list(QuvJson::kMaxValues, [](size_t) { return std::string("0"); }) + "}",
         "refused: not a JSON object (more than 200000 values)"},
        {"a key too long", R"({")" + std::string(QuvJson::kMaxStringBytes + 1, 'k') + R"(": 1})",
         "refused: not a JSON object (a string longer than 65536 bytes)"},
        // Of another kind, or past the cap.
        {"equipments an object", R"({"equipments": {"uid": 1}})", "refused: \"equipments\" is not a list"},
        {"equipments a number", R"({"equipments": 3})", "refused: \"equipments\" is not a list"},
        {"an entry a number", R"({"equipments": [{"uid": 1, "price": {"amount": 1}}, 5]})",
         "refused: entry 1 of \"equipments\" is not an object"},
        {"an entry a list", R"({"equipments": [[1, 2]]})", "refused: entry 0 of \"equipments\" is not an object"},
        {"no uid", R"({"equipments": [{"price": {"amount": 1}}]})", "refused: entry 0 of \"equipments\": \"uid\" is missing"},
        {"a null uid", R"({"equipments": [{"uid": null, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is missing"},
        {"a uid in a string", R"({"equipments": [{"uid": "1", "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a uid a flag", R"({"equipments": [{"uid": true, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a uid an object", R"({"equipments": [{"uid": {"a": 1}, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a negative uid", R"({"equipments": [{"uid": -1, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a uid past 64 bits", R"({"equipments": [{"uid": 18446744073709551616, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a real uid past 64 bits", R"({"equipments": [{"uid": 2e19, "price": {"amount": 1}}]})",
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a uid large by its digits", priced(kHugeByDigits, "1"),
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a uid large by its exponent", priced(kHugeExponent, "1"),
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"a negative uid past a double", priced("-" + kHugeByDigits, "1"),
         "refused: entry 0 of \"equipments\": \"uid\" is not a number the reply may hold"},
        {"no price", R"({"equipments": [{"uid": 1}]})", "refused: entry 0 of \"equipments\": \"price\" is missing"},
        {"a price a number", R"({"equipments": [{"uid": 1, "price": 5}]})",
         "refused: entry 0 of \"equipments\": \"price\" is not an object"},
        {"no amount", R"({"equipments": [{"uid": 1, "price": {"money": "copper"}}]})",
         "refused: entry 0 of \"equipments\": \"amount\" is missing"},
        {"an amount in a string", R"({"equipments": [{"uid": 1, "price": {"amount": "5"}}]})",
         "refused: entry 0 of \"equipments\": \"amount\" is not a number the reply may hold"},
        {"an amount a list", R"({"equipments": [{"uid": 1, "price": {"amount": [5]}}]})",
         "refused: entry 0 of \"equipments\": \"amount\" is not a number the reply may hold"},
        {"good entries before a bad one", R"({"equipments": [{"uid": 1, "price": {"amount": 1}}, {"uid": 2}]})",
         "refused: entry 1 of \"equipments\": \"price\" is missing"},
        {"one entry past the cap", reply(hostile::list(ReplyCaps::kItems + 1, entry)),
         "refused: \"equipments\" holds 3001 entries, more than 3000"},
        {"a huge count of empty entries", reply(hostile::list(100000, [](size_t) { return std::string("{}"); })),
         "refused: \"equipments\" holds 100000 entries, more than 3000"},
        {"past the cap, then cut", pastCapCut,
         "refused: not a JSON object (malformed at byte " + std::to_string(pastCapCut.size()) + ")"},
    });
    // The reply has no "equipments" member, so a successful read gives "" rather than the depth
    // refusal.
    EXPECT_EQ(read(notDeep), "") << "nesting within the bound is read";
}

} // namespace
