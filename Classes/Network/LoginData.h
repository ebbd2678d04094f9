#pragma once

#include <string>

#include "Network/QuvPlatform.h"

// The identity the game signs in with: a platform, the uid on it and, for the social
// platforms, a nickname. Kept in "login_data.plist" in the writable folder so the next
// launch signs in the same way. The uid is the account's only credential: the file is
// readable by its owner only and the uid never reaches a log line.
class LoginData {
public:
    // The device's own identity (or the debug device's, when that setting is on).
    LoginData();

    // Reads the file once; later calls, and a missing or unreadable file, change nothing.
    void readCache();
    // Replaces the file with the current identity.
    bool writeCache() const;
    void setData(QUV_PLATFORM platform, const char* uid, const char* nickname);
    // setData, then writeCache.
    bool cacheData(QUV_PLATFORM platform, const char* uid, const char* nickname);

    QUV_PLATFORM getPlatform() const { return m_platform; }
    const std::string& getUid() const { return m_uid; }
    const std::string& getNickname() const { return m_nickname; }
    bool isLoaded() const { return m_loaded; }

    // The writable path followed by "login_data.plist".
    static std::string getFilePath();

private:
    QUV_PLATFORM m_platform;
    std::string m_uid;
    std::string m_nickname;
    bool m_loaded;
};
