#include "host/WebPage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace host {

namespace {

std::function<bool(const std::string&)>& installedOpener()
{
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool acceptable(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool spawnOpener(const std::string& url)
{
    std::string program = "xdg-open";
    char* argv[] = {&program[0], const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped aside, so a slow opener never holds up the frame loop.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool openWebPage(const std::string& url)
{
    if (!acceptable(url))
        return false;
    const std::function<bool(const std::string&)>& opener = installedOpener();
    return opener ? opener(url) : spawnOpener(url);
}

void setWebPageOpener(std::function<bool(const std::string& url)> opener) { installedOpener() = std::move(opener); }

} // namespace host
