#pragma once

#include <map>
#include <string>

#include "Network/ISocialShare.h"
#include "Network/ObserverBase.h"

// The platform's social sign-in client as the game uses it. The desktop has none:
// without a service every authorisation is answered as failed.
class SocialSignInService {
public:
    virtual ~SocialSignInService() {}
    // Whether the user authorised the game on the platform.
    virtual bool authorise(SOCIALSHARE_PLATFORM platform) = 0;
    // The signed-in user's "uid" and "username"; false when they cannot be had.
    virtual bool fetchUserInfo(SOCIALSHARE_PLATFORM platform, std::map<std::string, std::string>& info) = 0;
};

// Social sign-in for the task layer: registers the asking target and answers it on a
// later frame, never inside the call that asked.
class SocialShareManager : public ObserverBase {
public:
    // The instance, or null before init().
    static SocialShareManager* m_sShare;
    static void init();
    static void end();
    // The instance, made on first use.
    static SocialShareManager* sharedManager();

    // Not owned; null restores the desktop's answer (failed).
    static void setService(SocialSignInService* service) { s_service = service; }

    // Sina Weibo or QZone only; any other platform does nothing. Answers with
    // SSCallbackWeiboAuth under message 0.
    void weiboAuth(TargetBase* target, SOCIALSHARE_PLATFORM platform);
    // Answers with SSCallbackWeiboGetUserInfo under message 1.
    void weiboUpdateAuthUserInfo(TargetBase* target, SOCIALSHARE_PLATFORM platform);

private:
    static SocialSignInService* s_service;
};
