#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "TempFolders.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/QuitSignals.h"
#include "host/UserDefaults.h"

using host::QuitSignals;

// Each case runs in a forked child, so the test program's own signals stay as they were.
namespace {

// Against a hang only: a child ends at once, or a grace of a fraction of a second later.
constexpr int kWatchdogMilliseconds = 120'000;
constexpr int kShortGrace = 100;
constexpr int kEndlessGrace = 3'600'000;

enum class Main { PollsForTheQuit, Stuck };

// A child that installed the quit signals, its log lines going to `lines`.
struct Child {
    pid_t pid = -1;
    int lines = -1;
    std::string log;

    ~Child()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (lines >= 0)
            close(lines);
    }

    // Reads its log until it holds the text or ends; false after the watchdog or at its end.
    bool logged(const std::string& text)
    {
        char buffer[512];
        for (;;) {
            if (log.find(text) != std::string::npos)
                return true;
            pollfd readable{lines, POLLIN, 0};
            if (poll(&readable, 1, kWatchdogMilliseconds) <= 0)
                return false;
            const ssize_t got = read(lines, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            log.append(buffer, size_t(got));
        }
    }

    // Its wait status, or -1 (and it is killed) after the watchdog.
    int end()
    {
        for (int waited = 0; waited < kWatchdogMilliseconds; waited += 10) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            usleep(10'000);
        }
        return -1;
    }
};

// Starts a child whose SIGINT and SIGTERM are at their default (SIGTERM ignored when asked),
// which installs the quit signals with the grace, then sets a setting it never writes itself,
// and whose main thread looks for the quit (and ends with status 3 when it sees it) or is
// stuck for ever. Returns once the child has installed them.
void start(Child& child, Main main, int grace, const std::string& dataDir, bool termIgnored = false)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        close(pipeEnds[0]);
        const int out = pipeEnds[1];
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, termIgnored ? SIG_IGN : SIG_DFL);
        host::Log::setSink([out](std::string_view line) {
            if (write(out, line.data(), line.size()) < 0)
                _exit(98);
        });
        QuitSignals::install();
        QuitSignals::setGrace(grace);
        host::Paths::setDataDir(dataDir);
        host::UserDefaults::standard().setObject("kept", host::PlistValue::makeString("whole"));
        host::Log::write(host::Log::Level::Info, "installed\n");
        if (main == Main::PollsForTheQuit) {
            while (!QuitSignals::requested())
                usleep(1000);
            _exit(3);
        }
        for (;;)
            pause();
    }
    close(pipeEnds[1]);
    child.lines = pipeEnds[0];
    ASSERT_TRUE(child.logged("installed\n")) << child.log;
}

std::string nameOf(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

class QuitSignalsTest : public ::testing::Test {
protected:
    void SetUp() override { host::UserDefaults::resetStandard(); }
    void TearDown() override { host::UserDefaults::resetStandard(); }

    std::string storePath() const { return temp.data() + host::UserDefaults::standardFileName(); }

    testsupport::TempFolders temp;
};

// A free main thread reads the signal as its quit.
TEST_F(QuitSignalsTest, ASignalIsReadAsAQuit)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(nameOf(signal));
        Child child;
        start(child, Main::PollsForTheQuit, kEndlessGrace, temp.data());
        kill(child.pid, signal);
        const int status = child.end();
        ASSERT_NE(status, -1) << "the quit was never read";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << child.log;
    }
}

// A main thread that never comes back (inside a call to an X server that never answers): the
// grace after the signal, the settings are written whole and the process ends as a quit does,
// saying why.
TEST_F(QuitSignalsTest, AStuckMainThreadEndsAfterTheGraceWithItsSettingsWritten)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(nameOf(signal));
        unlink(storePath().c_str());
        Child child;
        start(child, Main::Stuck, kShortGrace, temp.data());
        kill(child.pid, signal);
        const int status = child.end();
        ASSERT_NE(status, -1) << "still running";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.log;
        EXPECT_TRUE(child.logged("after " + nameOf(signal) + "; settings written, leaving without waiting"))
            << child.log;
        host::UserDefaults written(storePath());
        ASSERT_NE(written.object("kept"), nullptr);
        EXPECT_EQ(written.object("kept")->text, "whole");
    }
}

// The player will not wait: a second signal, the same or the other, ends the process at once
// by that signal, however long the grace. A signal the parent ignores stays ignored: SIGTERM
// then, and only the two SIGINTs count.
TEST_F(QuitSignalsTest, ASecondSignalEndsTheProcessByIt)
{
    const struct {
        int first;
        int second;
        bool termIgnored;
    } cases[] = {
        {SIGINT, SIGINT, false},
        {SIGTERM, SIGTERM, false},
        {SIGINT, SIGTERM, false},
        {SIGTERM, SIGINT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.first) + " then " + nameOf(c.second) + (c.termIgnored ? ", SIGTERM ignored" : ""));
        Child child;
        start(child, Main::Stuck, kEndlessGrace, temp.data(), c.termIgnored);
        if (c.termIgnored) {
            kill(child.pid, SIGTERM);
            kill(child.pid, SIGINT);
            ASSERT_TRUE(child.logged("quit: ")) << child.log;
            EXPECT_NE(child.log.find("quit: SIGINT;"), std::string::npos) << child.log;
            kill(child.pid, SIGINT);
        } else {
            kill(child.pid, c.first);
            // Two of one signal sent before the first is taken would be one.
            ASSERT_TRUE(child.logged("quit: " + nameOf(c.first) + ";")) << child.log;
            kill(child.pid, c.second);
        }
        const int status = child.end();
        ASSERT_NE(status, -1) << "still running";
        EXPECT_TRUE(WIFSIGNALED(status)) << status << child.log;
        EXPECT_EQ(WTERMSIG(status), c.second) << child.log;
    }
}

} // namespace
