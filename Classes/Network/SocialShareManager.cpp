#include "Network/SocialShareManager.h"

#include "Helper/DeferredCalls.h"

SocialShareManager* SocialShareManager::m_sShare = nullptr;
SocialSignInService* SocialShareManager::s_service = nullptr;

namespace {

// The target, if it is still registered under the message: a target that went away
// has left every registry.
ISocialShare* registeredTarget(TargetBase* target, uint64_t serial, int message)
{
    SocialShareManager* manager = SocialShareManager::m_sShare;
    if (!manager || !manager->isObserving(target, message) || target->targetSerial() != serial)
        return nullptr;
    return dynamic_cast<ISocialShare*>(target);
}

} // namespace

void SocialShareManager::init()
{
    if (!m_sShare)
        m_sShare = new SocialShareManager();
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

void SocialShareManager::weiboAuth(TargetBase* target, SOCIALSHARE_PLATFORM platform)
{
    if (!target || (platform != SOCIALSHARE_PLATFORM_SINA_WEIBO && platform != SOCIALSHARE_PLATFORM_QZONE))
        return;
    addObserver(target, 0);
    const bool ok = s_service && s_service->authorise(platform);
    const uint64_t serial = target->targetSerial();
    DeferredCalls::sharedDeferredCalls()->post([target, serial, platform, ok] {
        if (ISocialShare* observer = registeredTarget(target, serial, 0))
            observer->SSCallbackWeiboAuth(ok, platform);
    });
}

void SocialShareManager::weiboUpdateAuthUserInfo(TargetBase* target, SOCIALSHARE_PLATFORM platform)
{
    if (!target)
        return;
    addObserver(target, 1);
    std::map<std::string, std::string> info;
    const bool ok = s_service && s_service->fetchUserInfo(platform, info);
    const uint64_t serial = target->targetSerial();
    DeferredCalls::sharedDeferredCalls()->post([target, serial, platform, ok, info] {
        if (ISocialShare* observer = registeredTarget(target, serial, 1))
            observer->SSCallbackWeiboGetUserInfo(ok, platform, info);
    });
}
