#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolders.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/Paths.h"

namespace {

bool isDir(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(Paths, XdgFoldersAreCreatedOnFirstUseAndEndWithSlash)
{
    testsupport::TempFolders temp;
    std::string xdgData = temp.root() + "xdg-data";
    std::string xdgCache = temp.root() + "xdg-cache";
    setenv("XDG_DATA_HOME", xdgData.c_str(), 1);
    setenv("XDG_CACHE_HOME", xdgCache.c_str(), 1);
    host::Paths::setDataDir("");
    host::Paths::setCacheDir("");

    EXPECT_EQ(host::Paths::dataDir(), xdgData + "/orvandel/");
    EXPECT_EQ(host::Paths::cacheDir(), xdgCache + "/orvandel/");
    EXPECT_TRUE(isDir(xdgData + "/orvandel"));
    EXPECT_TRUE(isDir(xdgCache + "/orvandel"));
}

TEST(Paths, RelativeXdgValueFallsBackToHome)
{
    testsupport::TempFolders temp;
    setenv("HOME", temp.root().c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    host::Paths::setDataDir("");
    EXPECT_EQ(host::Paths::dataDir(), temp.root() + ".local/share/orvandel/");
}

TEST(Paths, OverridesWinAndAreCreated)
{
    testsupport::TempFolders temp;
    EXPECT_EQ(host::Paths::resourceRoot(), temp.resources());
    EXPECT_EQ(host::Paths::dataDir(), temp.data());
    EXPECT_TRUE(isDir(temp.data()));
    host::Paths::setDataDir(temp.root() + "deep/er/data");
    EXPECT_EQ(host::Paths::dataDir(), temp.root() + "deep/er/data/");
    EXPECT_TRUE(isDir(temp.root() + "deep/er/data"));
}

TEST(Paths, RelativeFoldersAreTakenFromTheWorkingFolder)
{
    testsupport::TempFolders temp;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(temp.root().c_str()), 0);
    host::Paths::setResourceRoot("game/res");
    host::Paths::setDataDir("saved");
    EXPECT_EQ(host::Paths::resourceRoot(), temp.root() + "game/res/");
    EXPECT_EQ(host::Paths::dataDir(), temp.root() + "saved/");
    EXPECT_TRUE(isDir(temp.root() + "saved"));
    ASSERT_EQ(chdir(previous), 0);
}

TEST(Paths, ResourceRootDefaultsBesideExecutable)
{
    unsetenv("ORVANDEL_RESOURCES");
    host::Paths::setResourceRoot("");
    EXPECT_EQ(host::Paths::resourceRoot(), host::Paths::executableDir() + "Resources/");
    setenv("ORVANDEL_RESOURCES", "/opt/game-data", 1);
    host::Paths::setResourceRoot("");
    EXPECT_EQ(host::Paths::resourceRoot(), "/opt/game-data/");
    unsetenv("ORVANDEL_RESOURCES");
    host::Paths::setResourceRoot("");
}

TEST(Clock, ManualSourceMovesOnlyWhenTold)
{
    {
        host::ManualClock clock(5'000'000);
        EXPECT_EQ(host::Clock::nowMicros(), 5'000'000);
        EXPECT_EQ(host::Clock::nowMicros(), 5'000'000);
        clock.advanceSeconds(0.25);
        EXPECT_EQ(host::Clock::nowMicros(), 5'250'000);
        clock.advanceMicros(-1'000'000);  // a clock can step backwards
        EXPECT_EQ(host::Clock::nowMicros(), 4'250'000);
    }
    // The system clock is back: a plausible time after 2020.
    EXPECT_GT(host::Clock::nowMicros(), int64_t(1'577'836'800) * 1'000'000);
}

TEST(Log, SinkReceivesTextUntilRemoved)
{
    std::string captured;
    host::Log::setSink([&](std::string_view text) { captured.append(text); });
    host::Log::write("one\n");
    host::Log::write("two\n");
    host::Log::setSink(nullptr);
    EXPECT_EQ(captured, "one\ntwo\n");
}

// A line stays one line whatever outside text it quotes: control characters (a CR or LF
// that would forge lines of their own, terminal escapes, NEL, the Unicode line and
// paragraph separators, bidirectional overrides) and bytes that are not UTF-8 are written
// as \xNN, on the terminal and to a sink alike; printable UTF-8 stays as it is.
TEST(Log, OutsideTextCannotBreakOrForgeALine)
{
    const std::string typed = std::string("Moss") + '\r' + '\n' + "X-Injected: 1" + '\n' + "GET /1/players";
    const std::string nul(1, '\0');
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"search players:" + typed + "\n", "search players:Moss\\x0d\\x0aX-Injected: 1\\x0aGET /1/players\n"},
        {"好友 青岚 Lantern ✓ 😀 ~\n", "好友 青岚 Lantern ✓ 😀 ~\n"},
        {"tab\there\x1b[2J\x7f" + nul + "end\n", "tab\\x09here\\x1b[2J\\x7f\\x00end\n"},
        {"nel\xc2\x85ls\xe2\x80\xa8ps\xe2\x80\xa9rlo\xe2\x80\xaeiso\xe2\x81\xa6\n",
         "nel\\xc2\\x85ls\\xe2\\x80\\xa8ps\\xe2\\x80\\xa9rlo\\xe2\\x80\\xaeiso\\xe2\\x81\\xa6\n"},
        // An 8-bit CSI, a cut character, an overlong slash, a surrogate, a point past U+10FFFF.
        {"csi\x9b" "2J cut\xe4\xbd overlong\xc0\xaf surrogate\xed\xa0\x80 past\xf4\x90\x80\x80\n",
         "csi\\x9b2J cut\\xe4\\xbd overlong\\xc0\\xaf surrogate\\xed\\xa0\\x80 past\\xf4\\x90\\x80\\x80\n"},
        // Only the caller's own line end is kept.
        {"two ends\n\n", "two ends\\x0a\n"},
        {"\r\n", "\\x0d\n"},
        {"no end", "no end"},
    };
    for (const auto& c : cases) {
        std::string captured;
        host::Log::setSink([&](std::string_view text) { captured.append(text); });
        host::Log::write(c.text);
        host::Log::setSink(nullptr);
        EXPECT_EQ(captured, c.line) << c.line;
        testing::internal::CaptureStdout();
        host::Log::write(host::Log::Level::Error, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.line;
    }
    EXPECT_EQ(host::Log::escaped(typed), "Moss\\x0d\\x0aX-Injected: 1\\x0aGET /1/players");
}

// The terminal shows the chosen level and above, warnings by default; lines of no stated
// level are debug lines.
TEST(Log, TerminalShowsTheChosenLevelAndAbove)
{
    using Level = host::Log::Level;
    EXPECT_EQ(host::Log::level(), Level::Warning);
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"debug", "d\ni\nw\ne\n"}, {"info", "i\nw\ne\n"}, {"warning", "w\ne\n"}, {"error", "e\n"}};
    for (const auto& c : cases) {
        Level level = Level::Error;
        ASSERT_TRUE(host::Log::parseLevel(c.name, level)) << c.name;
        host::Log::setLevel(level);
        testing::internal::CaptureStdout();
        host::Log::write("d\n");
        host::Log::write(Level::Info, "i\n");
        host::Log::write(Level::Warning, "w\n");
        host::Log::write(Level::Error, "e\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.shown) << c.name;
    }
    host::Log::setLevel(Level::Warning);
    Level unchanged = Level::Info;
    EXPECT_FALSE(host::Log::parseLevel("verbose", unchanged));
    EXPECT_FALSE(host::Log::parseLevel("", unchanged));
    EXPECT_EQ(unchanged, Level::Info);
}

} // namespace
