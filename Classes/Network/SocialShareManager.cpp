/*
 * Passes the game's social sign-in requests to a SocialSignInClient the platform sets, and relays
 * the answers to observers. A request maps the platform to the client's service number, registers
 * the target for message 0 (authorisation) or 1 (user information), and then asks the client. The
 * client's handlers call relayAuth or relayUserInfo. A successful authorisation also asks for the
 * user and caches the user's id and nickname in g_mapUserInfo, which the getters read. When there
 * is no client, a failed answer is posted through DeferredCalls. Each handler checks m_sShare,
 * because it may run after end().
 */
#include "Network/SocialShareManager.h"

#include "Helper/DeferredCalls.h"
#include "platform/CCCommon.h"

using cc::CCLog;

SocialShareManager* SocialShareManager::m_sShare = nullptr;
SocialSignInClient* SocialShareManager::s_client = nullptr;
SocialSignInKeys SocialShareManager::s_keys;

namespace {

struct WeiboUserInfoStruct {
    std::string userId;
    std::string userName;
};

// The users signed in through the client in this process, by the client's service number.
std::map<int, WeiboUserInfoStruct> g_mapUserInfo;

// The client's service number, or 0 for a platform it does not serve.
int serviceOf(SOCIALSHARE_PLATFORM platform)
{
    switch (platform) {
    case SOCIALSHARE_PLATFORM_SINA_WEIBO:
        return SocialSignInClient::kServiceSinaWeibo;
    case SOCIALSHARE_PLATFORM_QZONE:
        return SocialSignInClient::kServiceQZone;
    }
    // A 0 here makes every public request return before registering its observer or calling the
    // client.
    return 0;
}

// The options every authorisation is asked with.
SocialSignInClient::AuthOptions authOptions(bool autoAuth)
{
    SocialSignInClient::AuthOptions options;
    options.autoAuth = autoAuth;
    options.allowCallback = false;
    options.showPoweredBy = false;
    options.viewStyle = 2;
    return options;
}

} // namespace

void SocialShareManager::init()
{
    // A second call does nothing. After end(), the next sharedManager() makes a new instance and
    // configures the client again.
    if (m_sShare)
        return;
    m_sShare = new SocialShareManager();
    g_mapUserInfo.clear();
    // With no client the instance is still made, so requests are answered by the deferred
    // failures.
    if (!s_client)
        return;
    s_client->registerApp(s_keys.appKey);
    s_client->connectSinaWeibo(s_keys.weiboAppKey, s_keys.weiboAppSecret, s_keys.weiboRedirectUri);
    // The QQ interface is handed over before connectQZone, which is given the same class name.
    s_client->connectQQApi("QQApiInterface");
    s_client->connectQZone(s_keys.qzoneAppId, s_keys.qzoneAppKey, "QQApiInterface", "TencentOAuth");
}

void SocialShareManager::end()
{
    delete m_sShare;
    m_sShare = nullptr;
}

SocialShareManager* SocialShareManager::sharedManager()
{
    init();
    return m_sShare;
}

// Static and usable before init(): without a client it returns false.
bool SocialShareManager::handleOpenURL(const std::string& url) { return s_client && s_client->handleOpenURL(url); }

void SocialShareManager::weiboAuth(TargetBase* target, SOCIALSHARE_PLATFORM platform)
{
    const int service = serviceOf(platform);
    if (!service)
        return;
    // The observer is added before any answer can come, so it also hears the posted failure.
    addObserver(target, 0);
    if (!s_client) {
        // The failure is posted rather than relayed at once, so the answer arrives after this call
        // returns. The lambda tests m_sShare again because end() may run in between.
        DeferredCalls::sharedDeferredCalls()->post([platform] {
            if (m_sShare)
                m_sShare->relayAuth(false, platform);
        });
        return;
    }
    s_client->authorize(service, authOptions(false), [platform, service](SocialSignInClient::AuthState state,
                                                                         const std::string& error) {
        // kAuthBegin is ignored, so observers hear one outcome per request. Any state other than
        // success or fail is logged and relayed as a cancellation.
        if (!m_sShare || state == SocialSignInClient::kAuthBegin)
            return;
        bool ok = false;
        if (state == SocialSignInClient::kAuthSuccess) {
            // This only starts a user lookup; relayAuth follows at once without waiting for it, so
            // the cache may not be filled yet when observers hear of success.
            m_sShare->refreshCachedUser(service);
            CCLog("shareAuth 授权成功");
            ok = true;
        } else if (state == SocialSignInClient::kAuthFail) {
            CCLog("shareAuth 授权失败: %s", error.c_str());
        } else {
            CCLog("shareAuth 取消授权");
        }
        m_sShare->relayAuth(ok, platform);
    });
}

void SocialShareManager::weiboUpdateAuthUserInfo(TargetBase* target, SOCIALSHARE_PLATFORM platform)
{
    const int service = serviceOf(platform);
    if (!service)
        return;
    addObserver(target, 1);
    if (!s_client) {
        DeferredCalls::sharedDeferredCalls()->post([platform] {
            if (m_sShare)
                m_sShare->relayUserInfo(false, platform, {});
        });
        return;
    }
    const SocialSignInClient::AuthOptions options = authOptions(true);
    s_client->getUserInfo(service, &options, [platform](bool ok, const SocialSignInClient::UserInfo& user,
                                                         int errorCode, const std::string& error) {
        if (!m_sShare)
            return;
        // On failure the map is left empty; on success it holds exactly "uid" and "username".
        std::map<std::string, std::string> info;
        if (ok) {
            info["uid"] = user.uid;
            info["username"] = user.nickname;
        } else {
            CCLog("error : %d , %s", errorCode, error.c_str());
        }
        m_sShare->relayUserInfo(ok, platform, info);
    });
}

void SocialShareManager::weiboRemoveAccount(SOCIALSHARE_PLATFORM platform)
{
    const int service = serviceOf(platform);
    if (!service)
        return;
    if (s_client)
        s_client->cancelAuth(service);
    // The cached identity is dropped even when there is no client to cancel with.
    g_mapUserInfo.erase(service);
}

std::string SocialShareManager::weiboGetAuthUserId(SOCIALSHARE_PLATFORM platform)
{
    // Only nonzero service numbers are ever stored, so an unknown platform (0) finds nothing and
    // yields an empty string.
    auto found = g_mapUserInfo.find(serviceOf(platform));
    return found == g_mapUserInfo.end() ? std::string() : found->second.userId;
}

std::string SocialShareManager::weiboGetAuthUserName(SOCIALSHARE_PLATFORM platform)
{
    auto found = g_mapUserInfo.find(serviceOf(platform));
    return found == g_mapUserInfo.end() ? std::string() : found->second.userName;
}

void SocialShareManager::refreshCachedUser(int service)
{
    // The null options let the client use its own. A failed lookup erases the entry, so an earlier
    // identity does not outlive it.
    s_client->getUserInfo(service, nullptr, [service](bool ok, const SocialSignInClient::UserInfo& user, int,
                                                      const std::string&) {
        if (ok)
            g_mapUserInfo[service] = WeiboUserInfoStruct{user.uid, user.nickname};
        else
            g_mapUserInfo.erase(service);
    });
}

void SocialShareManager::relayAuth(bool ok, SOCIALSHARE_PLATFORM platform)
{
    // Message 0 matches the addObserver(target, 0) in weiboAuth; message 1 below matches
    // weiboUpdateAuthUserInfo.
    relayToObservers<ISocialShare>(0, [ok, platform](ISocialShare* observer) { observer->SSCallbackWeiboAuth(ok, platform); });
}

void SocialShareManager::relayUserInfo(bool ok, SOCIALSHARE_PLATFORM platform,
                                       const std::map<std::string, std::string>& info)
{
    relayToObservers<ISocialShare>(1, [ok, platform, &info](ISocialShare* observer) {
        observer->SSCallbackWeiboGetUserInfo(ok, platform, info);
    });
}
