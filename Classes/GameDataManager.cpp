/*
 * Keeps one GameDataManager, made on first use, which owns a GameConfig and a GameAchievement.
 * purgeSharedManager deletes all three and clears the pointer, so the next sharedManager call
 * builds them afresh.
 */
#include "GameDataManager.h"

namespace {

GameDataManager* s_SharedManager = nullptr;

} // namespace

GameDataManager* GameDataManager::sharedManager()
{
    if (!s_SharedManager)
        s_SharedManager = new GameDataManager();
    return s_SharedManager;
}

void GameDataManager::purgeSharedManager()
{
    delete s_SharedManager;
    s_SharedManager = nullptr;
}

GameDataManager::GameDataManager() : m_GameConfig(new GameConfig()), m_GameAchievement(new GameAchievement()) {}

GameDataManager::~GameDataManager()
{
    delete m_GameAchievement;
    delete m_GameConfig;
}

void GameDataManager::heroValueDidChange(CharacterAttribute*) {}
