/*
 * Watches a list of paths for opens through one non-blocking inotify instance and remembers each
 * watch descriptor's path. opened drains the queued events and maps them back to paths, and the
 * destructor closes the instance.
 */
#include "FileOpenWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

FileOpenWatch::FileOpenWatch(const std::vector<std::string>& paths)
{
    m_Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Any path that cannot be watched clears the flag, but the remaining paths are still added.
    m_Watching = m_Fd >= 0;
    for (const std::string& path : paths) {
        const int watch = m_Fd >= 0 ? inotify_add_watch(m_Fd, path.c_str(), IN_OPEN) : -1;
        if (watch < 0)
            m_Watching = false;
        else
            m_Paths[watch] = path;
    }
}

FileOpenWatch::~FileOpenWatch()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

std::vector<std::string> FileOpenWatch::opened()
{
    std::vector<std::string> paths;
    // The events are queued by the opening call itself: all are there once it returned.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = m_Fd >= 0 ? read(m_Fd, buffer, sizeof buffer) : -1;
        // The descriptor is non-blocking, so an empty queue ends the loop instead of waiting.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & IN_OPEN)
                paths.push_back(m_Paths[event.wd]);
            // Events vary in length: each is the fixed header plus len bytes of name.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    return paths;
}

} // namespace testsupport
