#pragma once

// Account sign-in platforms; their server names are QuvAPIHelper::getQuvPlatformName.
enum QUV_PLATFORM {
    QUV_PLATFORM_AD = 0,
    QUV_PLATFORM_MAC = 1,
    QUV_PLATFORM_QQ = 2,
    QUV_PLATFORM_GAMECENTER = 3,
    QUV_PLATFORM_WECHAT = 4,
    QUV_PLATFORM_WEIBO = 5
};
