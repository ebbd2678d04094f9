/*
 * Keeps a locked list of named observer registrations without payload and calls the matching
 * handlers on the posting thread. Each registration gets its own increasing id, so a post can copy
 * the matches, release the lock, and still skip any entry removed in the meantime.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace ccaudio {
namespace platform {

const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";
const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers may leave it late in the program's exit.
    static auto* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are kept: an observer added twice for one name is called twice for each post.
    m_entries.push_back(Entry {m_nextId++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [observer](const Entry& entry) { return entry.observer == observer; }),
                    m_entries.end());
}

bool NotificationCenter::isRegistered(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::postNotificationName(const std::string& name)
{
    // Handlers run unlocked, so that they may add, remove or post in turn.
    std::vector<Entry> matching;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.name == name)
                matching.push_back(entry);
        }
    }
    for (const Entry& entry : matching) {
        // Checked entry by entry under the lock: a handler removed by an earlier one is skipped,
        // while entries added during this post wait for the next one.
        if (isRegistered(entry.id))
            entry.handler();
    }
}

} // namespace platform
} // namespace ccaudio
