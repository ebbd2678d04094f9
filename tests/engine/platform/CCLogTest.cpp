#include <gtest/gtest.h>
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
    EXPECT_EQ(log.text, "Engine: " + std::string(16383, 'x') + "\n");
}

// A refusal is one line, whatever characters the file's name holds.
TEST(CCLog, RefusalNamesTheFileOnOneLine)
{
    LogCapture log;
    cc::CCLogRefusal("maps/a\nEngine: forged\x7f.png", "not found");
    EXPECT_EQ(log.text, "Engine: maps/a\\x0aEngine: forged\\x7f.png: not found\n");
}

TEST(CCTime, ReadsTheHostClock)
{
    host::ManualClock clock(1'700'000'123'456'789);
    cc::cc_timeval tv{};
    EXPECT_EQ(cc::CCTime::gettimeofdayEngine(&tv, nullptr), 0);
    EXPECT_EQ(tv.tv_sec, 1'700'000'123);
    EXPECT_EQ(tv.tv_usec, 456'789);
    EXPECT_EQ(cc::CCTime::gettimeofdayEngine(nullptr, nullptr), 0);
}

} // namespace
