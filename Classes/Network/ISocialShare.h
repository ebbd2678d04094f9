#pragma once

#include <map>
#include <string>

#include "Network/TargetBase.h"

// Social sign-in platforms.
enum SOCIALSHARE_PLATFORM {
    SOCIALSHARE_PLATFORM_SINA_WEIBO = 1,
    SOCIALSHARE_PLATFORM_QZONE = 2
};

// What the social sign-in service calls back.
class ISocialShare : public virtual TargetBase {
public:
    ~ISocialShare() override {}

    virtual void SSCallbackWeiboAuth(bool /*ok*/, SOCIALSHARE_PLATFORM) {}
    // info: "uid" and "username" of the signed-in user.
    virtual void SSCallbackWeiboGetUserInfo(bool /*ok*/, SOCIALSHARE_PLATFORM, std::map<std::string, std::string> /*info*/) {}
};
