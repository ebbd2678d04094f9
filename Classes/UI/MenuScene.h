#pragma once

#include "cocoa/CCWeakRef.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

class GameMenu;

// The layer of the one scene that holds the current full-screen menu.
class MenuScene : public cc::CCLayer {
public:
    static MenuScene* create();

    // Removes the current menu (with clean-up) and shows this one in its place.
    void replaceMenu(GameMenu* menu);
    // The menu shown, a child of the layer; null before the first.
    GameMenu* getCurrentMenu() const { return m_CurrentMenu.get(); }

private:
    // Not owned (the layer holds it as a child); reads null once the menu is gone.
    cc::CCWeakRef<GameMenu> m_CurrentMenu;
};
