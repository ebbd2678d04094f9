/*
 * Hands the game's social sign-in calls to the shared host::SocialClient and returns its answers
 * on the main queue, a number of frames later set by the client's config. The host client answers
 * at once; only the handlers are delayed. Connecting a service passes its keys to the client,
 * except for connectQQApi, which only records the class name.
 */
#include "SocialSignInClientImp.h"

#include "MainQueue.h"
#include "host/SocialClient.h"

namespace {

host::SocialClient& client() { return host::SocialClient::shared(); }

// The default redirect page when the game names none.
constexpr const char* kDefaultRedirectUri = "https://127.0.0.1/oauth2/default.html";

} // namespace

SocialSignInClientImp* SocialSignInClientImp::shared()
{
    // Made on the first call and never deleted, so every caller gets the same object for the whole
    // run.
    static SocialSignInClientImp* s_client = new SocialSignInClientImp();
    return s_client;
}

void SocialSignInClientImp::registerApp(const std::string& appKey) { client().registerApp(appKey); }

void SocialSignInClientImp::connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                                             const std::string& redirectUri)
{
    // An empty redirectUri becomes kDefaultRedirectUri; the key and secret go through as given.
    client().connect(kServiceSinaWeibo,
                     host::SocialClient::Service{appKey, appSecret, redirectUri.empty() ? kDefaultRedirectUri : redirectUri});
}

void SocialSignInClientImp::connectQQApi(const std::string& apiClass) { m_qqApiClass = apiClass; }

void SocialSignInClientImp::connectQZone(const std::string& appId, const std::string& appKey, const std::string&,
                                         const std::string&)
{
    // The two class names are ignored, and QZone gets an empty redirect.
    client().connect(kServiceQZone, host::SocialClient::Service{appId, appKey, std::string()});
}

void SocialSignInClientImp::authorize(int service, const AuthOptions& options, AuthHandler handler)
{
    m_lastAuthOptions = options;
    std::string error;
    const host::SocialClient::AuthState state = client().authorize(service, error);
    // Any state other than Success or Cancel is reported as kAuthFail.
    const AuthState answer = state == host::SocialClient::AuthState::Success ? kAuthSuccess
                             : state == host::SocialClient::AuthState::Cancel ? kAuthCancel
                                                                              : kAuthFail;
    // kAuthBegin reaches the handler before authorize returns; the final answer comes only after
    // the delay.
    handler(kAuthBegin, std::string());
    postOnMainQueue(client().config().delayFrames, [handler, answer, error] { handler(answer, error); });
}

void SocialSignInClientImp::getUserInfo(int service, const AuthOptions* options, UserInfoHandler handler)
{
    UserInfo user;
    int errorCode = 0;
    std::string error;
    // A null options counts as autoAuth false.
    const bool ok = client().userInfo(service, options && options->autoAuth, user.uid, user.nickname, errorCode, error);
    postOnMainQueue(client().config().delayFrames,
                    [handler, ok, user, errorCode, error] { handler(ok, user, errorCode, error); });
}

void SocialSignInClientImp::cancelAuth(int service) { client().cancelAuth(service); }

bool SocialSignInClientImp::handleOpenURL(const std::string& url) { return client().handleOpenURL(url); }
