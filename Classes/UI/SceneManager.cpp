/*
 * Keeps one main scene, created lazily, and swaps the menu layer and the battle scene in and out
 * of it. The director runs that scene only when no scene is running yet. Menus go through
 * startMenu, and battles through startBattle with a build step for each mode. The loading views
 * sit between them: the before-battle view destroys the menu layer, and the after-battle view
 * snapshots and drops the battle scene. Music and the button sound follow the player's switches in
 * the game data's system config.
 */
#include "UI/SceneManager.h"

#include <string>

#include "Battle/GameScene.h"
#include "Battle/TeamManager.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "UI/LoadingMenu.h"
#include "misc_nodes/CCRenderTexture.h"
#include "support/ccLog.h"
#include "UI/CustomSprites.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "Player/GameDataManager.h"
#include "SimpleAudioEngine.h"
#include "UI/MenuScene.h"

using namespace cc;

namespace {

// Owned through the reference that new gives it; released only by purgeSharedManager.
SceneManager* s_SharedSceneManager = nullptr;

// The after-battle view's tint of the battle's last frame.
const ccColor3B kSnapshotTint = {166, 166, 166};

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

// The main scene exists from construction; getMainScene makes a new one only if the holder has
// been emptied.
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

GameScene* SceneManager::getGameScene()
{
    if (!m_GameScene) {
        // The holder stays null when GameScene::gameScene gives nothing, so the next call tries
        // again.
        m_GameScene.reset(GameScene::gameScene());
        if (!m_GameScene)
            CCLog("SceneManager: no battle scene");
    }
    return m_GameScene.get();
}

void SceneManager::dropGameScene()
{
    if (!m_GameScene)
        return;
    // Cleanup stops the battle scene's actions and timers before its holder lets it go.
    m_GameScene->removeFromParentAndCleanup(true);
    m_GameScene.reset();
}

void SceneManager::startMenu(GameMenu* menu)
{
    dropGameScene();
    MenuScene* menuScene = getMenuScene();
    menuScene->replaceMenu(menu);
    CCScene* mainScene = getMainScene();
    // The layer is moved only when it has another parent or none, so a second startMenu does not
    // add it twice.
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
    // The old track stops before the switch is checked, so turning music off still silences it;
    // false keeps the loaded data.
    audio->stopBackgroundMusic(false);
    SystemConfig& settings = soundSettings();
    settings.m_BackgroundMusicID = id;
    if (!settings.m_BackgroundMusicEnable)
        return;
    const std::string name = ResourceManage::getSoundName(id);
    // An id with no sound name is recorded but plays nothing.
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

template <class Build>
void SceneManager::startBattle(Build build)
{
    // Removed without cleanup, so the menus keep their timers and actions for the return from
    // battle.
    if (m_MenuScene)
        m_MenuScene->removeFromParentAndCleanup(false);
    GameScene* scene = getGameScene();
    if (!scene)
        return;
    // The build runs before the scene is attached, so the mode's battle is set up by the first
    // frame drawn.
    build(scene);
    CCScene* mainScene = getMainScene();
    if (scene->getParent() != mainScene) {
        scene->removeFromParentAndCleanup(false);
        mainScene->addChild(scene);
    }
    CCDirector* director = CCDirector::sharedDirector();
    if (!director->getRunningScene())
        director->runWithScene(mainScene);
}

void SceneManager::startLevel(GameLevel* level, int difficulty, ItemLoots& loots)
{
    startBattle([&](GameScene* scene) { scene->replaceLevel(level, difficulty, loots); });
}

void SceneManager::startGGZJ(int ladderStage, MissionRushTable* mission)
{
    startBattle([&](GameScene* scene) { scene->replaceGGZJLevel(ladderStage, mission); });
}

void SceneManager::startJWC()
{
    startBattle([](GameScene* scene) { scene->replaceJWC(TeamManager::sharedManager()->getJWCTarget()); });
}

void SceneManager::startNMRQ()
{
    startBattle([](GameScene* scene) { scene->replaceNMRQ(); });
}

void SceneManager::startXTDW()
{
    startBattle([](GameScene* scene) { scene->replaceXTDW(); });
}

void SceneManager::startLoadingViewBeforeBattle()
{
    // The previous menu and all its panels go now, not with the next menu.
    if (m_MenuScene) {
        // Cleaning up and resetting means getMenuScene makes a fresh layer for the next menu.
        m_MenuScene->removeFromParentAndCleanup(true);
        m_MenuScene.reset();
    }
    LoadingMenu* view = LoadingMenu::control();
    // Without the layout nothing is shown and no battle is built.
    if (!view)
        return;
    getMainScene()->addChild(view);
    view->prepareBeforeBattle();
}

void SceneManager::startLoadingViewAfterBattle()
{
    BattleCompleteLoadingMenu* menu = BattleCompleteLoadingMenu::create();
    menu->setContentSize(getMainScene()->getContentSize());
    if (m_GameScene) {
        // The snapshot is taken while the battle scene still exists; a failed render leaves the
        // menu without the greyed picture.
        if (CCRenderTexture* snapshot = CustomSprites::renderTextureWithBlendColor(m_GameScene.get(), kSnapshotTint))
            menu->addChild(snapshot);
        dropGameScene();
    }
    // The battle scene is already gone here, so startMenu only installs the menu.
    startMenu(menu);
    menu->prepareLoading();
}

void SceneManager::clearGameScene()
{
    if (m_GameScene)
        m_GameScene->cleanBattleField();
}
