#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "Player/IBackgroundMusicPlayer.h"

namespace cc {
class CCScene;
}

class GameMenu;
class MainMenu;
class MenuScene;

// The one scene of the program and what it shows: the menu layer with its one
// full-screen menu. Plays the background music by id and the button sound, honouring
// the player's switches.
class SceneManager : public cc::CCObject, public IBackgroundMusicPlayer {
public:
    static SceneManager* sharedManager();
    // Drops the one instance (tests start from a fresh one).
    static void purgeSharedManager();

    // Created on first use (retained).
    cc::CCScene* getMainScene();
    MenuScene* getMenuScene();

    // Shows the menu in the menu layer, puts the layer into the main scene and runs
    // the main scene when the director runs none yet.
    void startMenu(GameMenu* menu);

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

    cc::CCRefPtr<MenuScene> m_MenuScene;
    cc::CCRefPtr<cc::CCScene> m_MainScene;
    MainMenu* m_HomeMenu = nullptr;
};
