#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "Player/IBackgroundMusicPlayer.h"

namespace cc {
class CCScene;
}

class GameLevel;
class GameMenu;
class GameScene;
class ItemLoots;
class MainMenu;
class MenuScene;
struct MissionRushTable;

// The one scene of the program and what it shows: the menu layer with its one
// full-screen menu, or the battle scene, with the loading views laid over them before
// and after a battle. Scenes are never replaced: the parts inside the one scene are. Plays the background music by id and the button sound, honouring
// the player's switches.
class SceneManager : public cc::CCObject, public IBackgroundMusicPlayer {
public:
    static SceneManager* sharedManager();
    // Drops the one instance (tests start from a fresh one).
    static void purgeSharedManager();

    // Created on first use (retained).
    cc::CCScene* getMainScene();
    MenuScene* getMenuScene();
    // The battle scene, read from its layout on first use (retained); null, with a log
    // line, when the layout cannot be read.
    GameScene* getGameScene();
    // The battle scene while one exists, without making one.
    GameScene* currentGameScene() const { return m_GameScene.get(); }

    // Shows the menu in the menu layer, puts the layer into the main scene and runs
    // the main scene when the director runs none yet.
    // A battle scene still shown is dropped first.
    void startMenu(GameMenu* menu);

    // The battle of each mode: the menu layer leaves the main scene (kept), the battle
    // scene builds the mode's battle and takes its place.
    void startLevel(GameLevel* level, int difficulty, ItemLoots& loots);
    void startGGZJ(int ladderStage, MissionRushTable* mission);
    void startJWC();
    void startNMRQ();
    void startXTDW();
    // The menu layer and its menus are destroyed and the before-battle view shown, which
    // builds the battle on the next tick.
    void startLoadingViewBeforeBattle();
    // The after-battle view over a greyed picture of the battle's last frame, which
    // replaces the battle scene; it posts the result on the next tick.
    void startLoadingViewAfterBattle();
    // The battle scene's field is cleaned away; nothing without a battle scene.
    void clearGameScene();

    // Set by the home menu itself; not retained.
    MainMenu* getHomeMenu() const { return m_HomeMenu; }
    void setHomeMenu(MainMenu* menu) { m_HomeMenu = menu; }

    void pauseGame();
    void resumeGame();

    // Stops the music and remembers the id whatever the switch says, so switching
    // music on later plays the right track; plays it when music is on.
    void playBackgroundMusic(int id, bool loop) override;
    void stopBackgroundMusic() override;
    // "QUV_Sound_Button.wav" once, when sound effects are on.
    void playButtonSoundEffect();

private:
    SceneManager();

    // Shows the battle scene, built by `build`, in the main scene; nothing without one.
    template <class Build>
    void startBattle(Build build);
    void dropGameScene();

    cc::CCRefPtr<GameScene> m_GameScene;
    cc::CCRefPtr<MenuScene> m_MenuScene;
    cc::CCRefPtr<cc::CCScene> m_MainScene;
    MainMenu* m_HomeMenu = nullptr;
};
