#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "host/PropertyList.h"

namespace host {

// A persistent key/value store for small settings, kept as a property list. Changes
// live in memory until flush(); the standard store is also flushed when the program
// exits normally and whenever the application shell calls persistStandard() (going
// to the background, quitting), so a normal exit never loses a setting. The program
// changes its settings on the main thread, but a window lost under another thread's X
// call writes them there: a write holds the store whole, and a change waits for it.
class UserDefaults {
public:
    // A store backed by the file at path; reads it when present, after removing the
    // temporary files of saves that were cut short (removeStaleTemporaryFiles). A missing
    // or unreadable file starts an empty store. The file is private (it holds the login):
    // written owner-only, and read as FileAccess::Private says.
    explicit UserDefaults(std::string path);
    // Flushes pending changes.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The program's store: "UserDefaults.plist" in the data folder, created on first use.
    static UserDefaults& standard();
    // Flushes the standard store if it exists. Safe to call at any time, from any thread.
    static void persistStandard();
    // Flushes and forgets the standard store; the next standard() reads the file again
    // from the data folder of that moment (used when the folder changes).
    static void resetStandard();
    // Name of the store's file inside the data folder.
    static const char* standardFileName();

    // The value under key, or null. Valid until the key is next set or removed (on the
    // thread that changes the store).
    const PlistValue* object(const std::string& key) const;
    void setObject(const std::string& key, PlistValue value);
    void removeObject(const std::string& key);

    // Writes the store when it changed since it was read or last written. True when
    // the file holds what the store holds; false when it could not be written, which the
    // writer tells in the log (writeFileAtomically), and the next flush tries again. It
    // never waits for another writer of the file (a second copy of the program).
    bool flush();

    const std::string& path() const { return m_path; }
    // Why a file that was there could not be read (empty when it was read or missing);
    // said once, so that it is reported once: later calls answer empty.
    std::string takeLoadError() { return std::exchange(m_loadError, std::string()); }

private:
    std::string m_path;
    std::string m_loadError;
    mutable std::mutex m_mutex;  // guards the values and the file's writing
    std::map<std::string, PlistValue> m_values;
    bool m_dirty = false;
};

} // namespace host
