#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Network/ISocialShare.h"
#include "Network/ObserverBase.h"

// The social sign-in client the platform supplies: it keeps each service's authorisation
// and answers on the main thread, never inside the call that asked.
class SocialSignInClient {
public:
    // The client's numbers of the two services the game uses.
    enum { kServiceSinaWeibo = 1, kServiceQZone = 6 };
    enum AuthState { kAuthBegin = 0, kAuthSuccess = 1, kAuthFail = 2, kAuthCancel = 3 };

    // How the client is asked to authorise; the game passes fixed options.
    struct AuthOptions {
        bool autoAuth = false;
        bool allowCallback = false;
        std::vector<std::string> scopes;
        bool showPoweredBy = true;
        std::vector<std::string> followAccounts;
        int viewStyle = 0;
    };

    struct UserInfo {
        std::string uid;
        std::string nickname;
    };

    typedef std::function<void(AuthState state, const std::string& error)> AuthHandler;
    typedef std::function<void(bool ok, const UserInfo& user, int errorCode, const std::string& error)> UserInfoHandler;

    virtual ~SocialSignInClient() {}

    virtual void registerApp(const std::string& appKey) = 0;
    virtual void connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                                  const std::string& redirectUri) = 0;
    // The QQ connect client's interface class, handed over before QZone is connected.
    virtual void connectQQApi(const std::string& apiClass) = 0;
    virtual void connectQZone(const std::string& appId, const std::string& appKey, const std::string& apiClass,
                              const std::string& oauthClass) = 0;

    // The handler may be called more than once (begin, then the outcome).
    virtual void authorize(int service, const AuthOptions& options, AuthHandler handler) = 0;
    // options null: the client's own.
    virtual void getUserInfo(int service, const AuthOptions* options, UserInfoHandler handler) = 0;
    virtual void cancelAuth(int service) = 0;
    // Whether the address was the answer of one of its services.
    virtual bool handleOpenURL(const std::string& url) = 0;
};

// The game's application key and the services' keys, handed to the client at start.
struct SocialSignInKeys {
    std::string appKey = "3a4d209fb27";
    std::string weiboAppKey = "4017350983";
    std::string weiboAppSecret = "5e0b7a21d4c86f93a0e2b5d17c48f6a0";
    // Empty: the service's own default redirect page.
    std::string weiboRedirectUri;
    std::string qzoneAppId = "293184570";
    std::string qzoneAppKey = "9f1a6c04e7b2d85a3c90f1e6b47a2d8c";
};

// Social sign-in for the task layer. Observers of message 0 hear authorisations, of
// message 1 user information. Without a client every request is answered as failed on
// a later frame, so no sign-in waits for ever.
class SocialShareManager : public ObserverBase {
public:
    // The instance, or null outside init() .. end().
    static SocialShareManager* m_sShare;
    // Makes the instance and configures the client (once).
    static void init();
    static void end();
    // The instance, made on first use.
    static SocialShareManager* sharedManager();

    // Not owned; set before init(). Null: no client.
    static void setClient(SocialSignInClient* client) { s_client = client; }
    static SocialSignInClient* client() { return s_client; }
    static void setKeys(const SocialSignInKeys& keys) { s_keys = keys; }

    // Sina Weibo (1) or QZone (2) only; any other platform does nothing at all.
    virtual void weiboAuth(TargetBase* target, SOCIALSHARE_PLATFORM platform);
    virtual void weiboUpdateAuthUserInfo(TargetBase* target, SOCIALSHARE_PLATFORM platform);
    virtual void weiboRemoveAccount(SOCIALSHARE_PLATFORM platform);
    // The cached identity of the service's signed-in user; empty when none.
    virtual std::string weiboGetAuthUserId(SOCIALSHARE_PLATFORM platform);
    virtual std::string weiboGetAuthUserName(SOCIALSHARE_PLATFORM platform);

    // The open-URL hand-off: whether the client recognised the address.
    static bool handleOpenURL(const std::string& url);

private:
    void relayAuth(bool ok, SOCIALSHARE_PLATFORM platform);
    void relayUserInfo(bool ok, SOCIALSHARE_PLATFORM platform, const std::map<std::string, std::string>& info);
    void refreshCachedUser(int service);

    static SocialSignInClient* s_client;
    static SocialSignInKeys s_keys;
};
