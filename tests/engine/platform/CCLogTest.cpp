/*
 * Captures log output with LogCapture and checks the engine's log formatting. It covers the
 * "Engine: " prefix and final newline, the 16383-character cut, refusal lines that escape control
 * bytes as lowercase \xNN and shorten long names and reasons, and the time call reading the host
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LogCapture.h"
#include "host/Clock.h"
#include "platform/CCCommon.h"
#include "platform/CCTime.h"

namespace {

using testsupport::LogCapture;

TEST(CCLog, PrefixesAndEndsTheLine)
{
    LogCapture log;
    cc::CCLog("%d", 5);
    EXPECT_EQ(log.text, "Engine: 5\n");
}

TEST(CCLog, CutsLongMessagesAt16383Characters)
{
    LogCapture log;
    std::string longText(20000, 'x');
    cc::CCLog("%s", longText.c_str());
    // The 20000-character message keeps only its first 16383 characters; the prefix and newline
    // are added outside that limit.
    EXPECT_EQ(log.text, "Engine: " + std::string(16383, 'x') + "\n");
}

// A refusal is one line, whatever characters the file's name or a value the reason
// quotes from the data holds, and however long they are.
TEST(CCLog, RefusalNamesTheFileOnOneLine)
{
    const std::string longName(600, 'n');
    const std::string longValue(2000, 'v');
    // Names are cut to 512 characters and the formatted reason to 1024, each followed by "...":
    // the last case keeps the 7 characters of 'layer "' plus 1017 of the value.
    const struct {
        std::function<void()> log;
        std::string line;
    } cases[] = {
        {[] { cc::CCLogRefusal("maps/a\nEngine: forged\x7f.png", "not found"); },
         "Engine: maps/a\\x0aEngine: forged\\x7f.png: not found\n"},
        {[] { cc::CCLogRefusal("a.plist", "frame \"%s\" is not a dictionary", "f\r\nEngine: x\x1b[2J"); },
         "Engine: a.plist: frame \"f\\x0d\\x0aEngine: x\\x1b[2J\" is not a dictionary\n"},
        {[&] { cc::CCLogRefusal(longName, "glyph %d lies outside any page", 7); },
         "Engine: " + longName.substr(0, 512) + "...: glyph 7 lies outside any page\n"},
        {[&] { cc::CCLogRefusal("a.tmx", "layer \"%s\": data is not Base64", longValue.c_str()); },
         "Engine: a.tmx: layer \"" + longValue.substr(0, 1017) + "...\n"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        c.log();
        EXPECT_EQ(log.text, c.line);
    }
}

TEST(CCTime, ReadsTheHostClock)
{
    // The clock value splits as 1700000123 seconds and 456789 microseconds.
    host::ManualClock clock(1'700'000'123'456'789);
    cc::cc_timeval tv{};
    EXPECT_EQ(cc::CCTime::gettimeofdayEngine(&tv, nullptr), 0);
    EXPECT_EQ(tv.tv_sec, 1'700'000'123);
    EXPECT_EQ(tv.tv_usec, 456'789);
    EXPECT_EQ(cc::CCTime::gettimeofdayEngine(nullptr, nullptr), 0);
}

} // namespace
