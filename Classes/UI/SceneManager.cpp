#include "UI/SceneManager.h"

#include <string>

#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Player/GameDataManager.h"
#include "SimpleAudioEngine.h"
#include "UI/MenuScene.h"

using namespace cc;

namespace {

SceneManager* s_SharedSceneManager = nullptr;

SystemConfig& soundSettings() { return GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig; }

} // namespace

SceneManager* SceneManager::sharedManager()
{
    if (!s_SharedSceneManager)
        s_SharedSceneManager = new SceneManager();
    return s_SharedSceneManager;
}

void SceneManager::purgeSharedManager()
{
    if (s_SharedSceneManager)
        s_SharedSceneManager->release();
    s_SharedSceneManager = nullptr;
}

SceneManager::SceneManager() : m_MainScene(CCScene::create()) {}

CCScene* SceneManager::getMainScene()
{
    if (!m_MainScene)
        m_MainScene.reset(CCScene::create());
    return m_MainScene.get();
}

MenuScene* SceneManager::getMenuScene()
{
    if (!m_MenuScene)
        m_MenuScene.reset(MenuScene::create());
    return m_MenuScene.get();
}

void SceneManager::startMenu(GameMenu* menu)
{
    MenuScene* menuScene = getMenuScene();
    menuScene->replaceMenu(menu);
    CCScene* mainScene = getMainScene();
    if (menuScene->getParent() != mainScene) {
        // The layer lives on, so its timers and actions are kept.
        menuScene->removeFromParentAndCleanup(false);
        mainScene->addChild(menuScene);
    }
    CCDirector* director = CCDirector::sharedDirector();
    if (!director->getRunningScene())
        director->runWithScene(mainScene);
}

void SceneManager::pauseGame() { CCDirector::sharedDirector()->pause(); }

void SceneManager::resumeGame() { CCDirector::sharedDirector()->resume(); }

void SceneManager::playBackgroundMusic(int id, bool loop)
{
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::sharedEngine();
    audio->stopBackgroundMusic(false);
    SystemConfig& settings = soundSettings();
    settings.m_BackgroundMusicID = id;
    if (!settings.m_BackgroundMusicEnable)
        return;
    const std::string name = ResourceManage::getSoundName(id);
    if (name.empty())
        return;
    audio->preloadBackgroundMusic(name.c_str());
    audio->playBackgroundMusic(name.c_str(), loop);
}

void SceneManager::stopBackgroundMusic() { ccaudio::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true); }

void SceneManager::playButtonSoundEffect()
{
    if (!soundSettings().m_GameSoundEffectEnable)
        return;
    const std::string name = ResourceManage::getButtonSoundName();
    ccaudio::SimpleAudioEngine* audio = ccaudio::SimpleAudioEngine::sharedEngine();
    audio->preloadEffect(name.c_str());
    audio->playEffect(name.c_str(), false);
}
