/*
 * Checks web addresses against a process-wide allow list and hands accepted ones to an installed
 * opener or to a spawned xdg-open. acceptable() refuses whitespace and control bytes, splits out a
 * lower-case scheme and host, and matches them against allowList(). parseAllowList() builds its
 * entries through the same splitAddress(), so both sides compare the same lower-case text. The
 * list and the opener are plain function statics with no lock.
 */
#include "host/WebPage.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <vector>

extern char** environ;

namespace host {

namespace {

std::function<bool(const std::string&)>& installedOpener()
{
    static std::function<bool(const std::string&)> opener;
    return opener;
}

struct AllowEntry {
    std::string scheme;
    std::string host;  // empty: every host
};

std::vector<AllowEntry>& allowList()
{
    // Starts as "https" with an empty host, so every https host is admitted until a list is set.
    static std::vector<AllowEntry> list{{"https", ""}};
    return list;
}

std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isSchemeText(const std::string& text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

bool isHostText(const std::string& text)
{
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '-' && c != '.')
            return false;
    return true;
}

// The scheme and host of an absolute address ("scheme://[user@]host[:port]/..."), lower case.
bool splitAddress(const std::string& url, std::string& scheme, std::string& host)
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    scheme = lower(url.substr(0, colon));
    const size_t start = colon + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last '@' ends the user part.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    const size_t port = authority.find(':');
    host = lower(authority.substr(0, port));
    return isSchemeText(scheme) && isHostText(host);
}

bool acceptable(const std::string& url)
{
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    std::string scheme;
    std::string host;
    if (!splitAddress(url, scheme, host))
        return false;
    for (const AllowEntry& entry : allowList())
        if (entry.scheme == scheme && (entry.host.empty() || entry.host == host))
            return true;
    return false;
}

bool spawnOpener(const std::string& url)
{
    std::string program = "xdg-open";
    char* argv[] = {&program[0], const_cast<char*>(url.c_str()), nullptr};
    // The opener and the browser it starts get the signals a fresh process has: an ignore
    // or a block of the program's own (SIGPIPE, for its X connection) would otherwise
    // carry across exec into them and their pipelines.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    // The address goes in as argv[1] exactly as given; posix_spawnp looks xdg-open up on PATH.
    const int failed = posix_spawnp(&child, "xdg-open", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return false;
    // Reaped aside, so a slow opener never holds up the frame loop.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool isWebPageAllowed(const std::string& url) { return acceptable(url); }

namespace {

bool parseAllowList(const std::string& list, std::vector<AllowEntry>& parsed)
{
    size_t start = 0;
    // An empty list admits nothing.
    while (list.find_first_not_of(' ') != std::string::npos && start <= list.size()) {
        const size_t comma = list.find(',', start);
        std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!entry.empty() && entry.front() == ' ')
            entry.erase(entry.begin());
        while (!entry.empty() && entry.back() == ' ')
            entry.pop_back();
        AllowEntry allowed;
        if (entry.find("://") != std::string::npos) {
            if (!splitAddress(entry, allowed.scheme, allowed.host) ||
                entry.size() != allowed.scheme.size() + 3 + allowed.host.size())
                return false;
        } else if (isSchemeText(entry)) {
            // A scheme alone leaves the host empty, admitting every host.
            allowed.scheme = lower(entry);
        } else {
            // Anything else, including an empty entry between two commas, fails the whole list.
            return false;
        }
        parsed.push_back(allowed);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

} // namespace

bool isWebPageAllowListValid(const std::string& list)
{
    std::vector<AllowEntry> parsed;
    return parseAllowList(list, parsed);
}

bool setWebPageAllowList(const std::string& list)
{
    std::vector<AllowEntry> parsed;
    if (!parseAllowList(list, parsed))
        return false;
    // Assigned only after every entry parsed, so a refused list leaves the old one in place.
    allowList() = parsed;
    return true;
}

bool openWebPage(const std::string& url)
{
    if (!acceptable(url))
        return false;
    const std::function<bool(const std::string&)>& opener = installedOpener();
    // An installed opener comes first; an empty function falls back to spawning xdg-open.
    return opener ? opener(url) : spawnOpener(url);
}

void setWebPageOpener(std::function<bool(const std::string& url)> opener) { installedOpener() = std::move(opener); }

} // namespace host
