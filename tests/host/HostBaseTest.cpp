#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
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

// What a log reader does with a line: \xNN back to its byte. False for a backslash that
// starts no \xNN, which an escaped line never holds.
bool unescapeLine(const std::string& line, std::string& text)
{
    text.clear();
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '\\') {
            text += line[at];
            continue;
        }
        if (line.size() - at < 4 || line[at + 1] != 'x' || !isxdigit(static_cast<unsigned char>(line[at + 2])) ||
            !isxdigit(static_cast<unsigned char>(line[at + 3])))
            return false;
        text += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
        at += 3;
    }
    return true;
}

// Every line reads back as exactly what was written, so a player who types the four
// characters \x0a cannot pass them off as a line feed, nor a byte that is not UTF-8.
TEST(Log, EveryLineReadsBackAsWhatWasWritten)
{
    const std::string typed[] = {
        "name:\\x0a",           // typed: a backslash, x, 0, a
        "name:\n",              // a real line feed
        "name:\\x5c",           // typed: what an escaped backslash looks like
        "name:\\",              // a backslash at the end
        "name:\\\\",            // two
        "\\name:",              // one at the start
        "name:\x0a\\",          // a line feed, then a backslash
        "name:\xc3",            // a byte that starts a character and ends the text
        "name:\xc3\\x28",       // and one that a backslash follows
        "name:\xe9\xbd\x90\\",  // a whole character, then a backslash
        "name:x0a",             // no backslash at all
    };
    std::set<std::string> lines;
    for (const std::string& text : typed) {
        std::string captured;
        host::Log::setSink([&](std::string_view line) { captured.append(line); });
        host::Log::write(text + "\n");
        host::Log::setSink(nullptr);
        ASSERT_FALSE(captured.empty());
        EXPECT_EQ(captured.back(), '\n');
        const std::string line = captured.substr(0, captured.size() - 1);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(host::Log::escaped(text), line);
        std::string read;
        EXPECT_TRUE(unescapeLine(line, read)) << line;
        EXPECT_EQ(read, text) << line;
        EXPECT_TRUE(lines.insert(line).second) << "logged alike: " << line;
    }
    EXPECT_EQ(host::Log::escaped("C:\\x0a"), "C:\\x5cx0a");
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
