#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempFolders.h"
#include "host/WebPage.h"

namespace {

struct RecordingOpener {
    RecordingOpener()
    {
        host::setWebPageOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~RecordingOpener()
    {
        host::setWebPageOpener(nullptr);
        host::setWebPageAllowList("https");
    }
    std::vector<std::string> opened;
};

// By default only https addresses with a host reach the opener, unchanged and whole.
TEST(WebPage, HandsOnlyAllowedWebAddressesToTheOpener)
{
    RecordingOpener opener;
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.org/download?v=2&x=1", true},
        {"HTTPS://Example.org:8443/", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::openWebPage(c.url), c.accepted) << c.url;
    EXPECT_EQ(opener.opened, std::vector<std::string>({"https://example.org/download?v=2&x=1", "HTTPS://Example.org:8443/"}));
}

// A list names schemes for every host or one host of a scheme; a bad list changes nothing.
TEST(WebPage, AllowListAdmitsSchemesAndHosts)
{
    RecordingOpener opener;
    ASSERT_TRUE(host::setWebPageAllowList("https, http://news.example.test"));
    EXPECT_TRUE(host::isWebPageAllowed("http://news.example.test/a"));
    EXPECT_TRUE(host::isWebPageAllowed("http://user@NEWS.example.test:80/"));
    EXPECT_FALSE(host::isWebPageAllowed("http://news.example.test.evil.test/"));
    EXPECT_FALSE(host::isWebPageAllowed("http://other.test/"));
    EXPECT_TRUE(host::isWebPageAllowed("https://other.test/"));

    for (const char* bad : {"https,", "ht tp", "http://a.test/path", "http://", "1http"})
        EXPECT_FALSE(host::setWebPageAllowList(bad)) << bad;
    EXPECT_TRUE(host::isWebPageAllowed("http://news.example.test/a"));

    ASSERT_TRUE(host::setWebPageAllowList(""));
    EXPECT_FALSE(host::openWebPage("https://example.org/"));
    EXPECT_TRUE(opener.opened.empty());
}

// The signal masks a process's status line gives in hex ("SigIgn:\t0000000000001000").
unsigned long long statusMask(const std::string& status, const std::string& field)
{
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 16);
    return ~0ull;
}

// The desktop's opener, and whatever it starts, begins with every signal at its default
// and none blocked, whatever the program ignores (SIGPIPE, for its X connection) or blocks:
// a pipeline in a script the browser runs ends quietly, as it does from a terminal.
TEST(WebPage, TheOpenerStartsWithTheSignalsAFreshProcessHas)
{
    testsupport::TempFolders temp;
    const std::string bin = temp.root() + "bin/";
    const std::string report = temp.root() + "signals";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    // A stand-in opener that becomes a program writing its own signal state, as it began.
    ASSERT_TRUE(testsupport::writeFile(bin + "xdg-open", "#!/bin/sh\nexec grep '^Sig' /proc/self/status > '" + report + "'\n"));
    ASSERT_EQ(chmod((bin + "xdg-open").c_str(), 0700), 0);
    const std::string path = bin + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    testsupport::ScopedEnvironment environment({{"PATH", path.c_str()}});

    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    const bool opened = host::openWebPage("https://example.org/");
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(opened);

    // A watchdog only: the opener writes its report at once, its last line the handled signals.
    std::string status;
    for (int wait = 0; wait < 6000 && status.find("SigCgt:") == std::string::npos; ++wait) {
        status = testsupport::readFile(report);
        if (status.find("SigCgt:") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(status.find("SigCgt:"), std::string::npos) << "the opener never ran: " << status;
    const unsigned long long pipeBit = 1ull << (SIGPIPE - 1), usr2Bit = 1ull << (SIGUSR2 - 1);
    EXPECT_EQ(statusMask(status, "SigIgn") & pipeBit, 0u) << status;
    EXPECT_EQ(statusMask(status, "SigBlk") & usr2Bit, 0u) << status;
}

} // namespace
