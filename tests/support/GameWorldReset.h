#pragma once

#include "Data/ResourceManage.h"
#include "platform/CCFileUtils.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "UI/SceneManager.h"

namespace testsupport {

// For the game suites that draw screens: the engine's caches, the scene manager, the game
// data and resource managers, saved settings and the file utilities start again empty.
inline void resetGameWorld()
{
    cc::CCAnimationCache::purgeSharedAnimationCache();
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cc::CCTextureCache::purgeSharedTextureCache();
    SceneManager::purgeSharedManager();
    GameDataManager::purgeSharedManager();
    ResourceManage::purgeSharedResourceMange();
    cc::CCUserDefault::purgeSharedUserDefault();
    cc::CCFileUtils::purgeFileUtils();
}

} // namespace testsupport
