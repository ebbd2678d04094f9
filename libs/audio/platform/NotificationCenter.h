#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ccaudio {
namespace platform {

// Names of the audio engine's notifications.
extern const char* const kCDN_AudioManagerInitialised;
extern const char* const kCDN_BadAlContext;
extern const char* const kCDN_AsynchLoadComplete;

// The platform's default notification center, as the audio classes use it:
// notices by name, without payload. Observers run on the posting thread, in
// the order they were added; one removed by an earlier observer of the same
// notice is not called.
class NotificationCenter {
public:
    using Handler = std::function<void()>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* observer, const std::string& name, Handler handler);
    // Removes every registration of the observer.
    void removeObserver(const void* observer);
    void postNotificationName(const std::string& name);

private:
    struct Entry {
        uint64_t id;
        const void* observer;
        std::string name;
        Handler handler;
    };
    bool isRegistered(uint64_t id);

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
};

} // namespace platform
} // namespace ccaudio
