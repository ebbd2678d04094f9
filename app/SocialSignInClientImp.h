#pragma once

#include "Network/SocialShareManager.h"

// The social sign-in client of the desktop: host::SocialClient's answers handed to the
// game on the main thread, a few frames after they were asked for.
class SocialSignInClientImp : public SocialSignInClient {
public:
    static SocialSignInClientImp* shared();

    void registerApp(const std::string& appKey) override;
    void connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                          const std::string& redirectUri) override;
    void connectQQApi(const std::string& apiClass) override;
    void connectQZone(const std::string& appId, const std::string& appKey, const std::string& apiClass,
                      const std::string& oauthClass) override;
    void authorize(int service, const AuthOptions& options, AuthHandler handler) override;
    void getUserInfo(int service, const AuthOptions* options, UserInfoHandler handler) override;
    void cancelAuth(int service) override;
    bool handleOpenURL(const std::string& url) override;

    // What the game asked, for the record: the options of the last authorisation and
    // the QQ classes handed over.
    const AuthOptions& lastAuthOptions() const { return m_lastAuthOptions; }
    const std::string& qqApiClass() const { return m_qqApiClass; }

private:
    AuthOptions m_lastAuthOptions;
    std::string m_qqApiClass;
};
