#pragma once

#include <string>

namespace cc {

// Persistent settings kept in the host's user-defaults store. Values still found in
// the legacy "UserDefault.xml" of the caches folder move into the store the first time
// their key is read or written, and leave the file; an emptied file is deleted.
class CCUserDefault {
public:
    ~CCUserDefault();

    bool getBoolForKey(const char* pKey, bool defaultValue = false);
    int getIntegerForKey(const char* pKey, int defaultValue = 0);

    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setStringForKey(const char* pKey, const std::string& value);

    // Writes the store to disk now. Setters do not; the host store also writes itself
    // when the program goes to the background or exits.
    void flush();

    static CCUserDefault* sharedUserDefault();
    // Forgets the instance; the next sharedUserDefault() makes a new one and computes
    // the legacy path again.
    static void purgeSharedUserDefault();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

private:
    CCUserDefault();
    CCUserDefault(const CCUserDefault&) = delete;
    CCUserDefault& operator=(const CCUserDefault&) = delete;

    static void initXMLFilePath();

    static CCUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
};

} // namespace cc
