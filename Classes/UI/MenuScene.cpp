/*
 * Keeps one menu child at a time: replaceMenu removes and cleans up the previous menu, then adds
 * the new one and tracks it weakly; null just clears it.
 */
#include "UI/MenuScene.h"

#include "UI/CreateNode.h"
#include "UI/GameMenu.h"

MenuScene* MenuScene::create() { return createNode<MenuScene>(); }

void MenuScene::replaceMenu(GameMenu* menu)
{
    if (GameMenu* current = m_CurrentMenu.get())
        removeChild(current, true);
    m_CurrentMenu.reset(menu);
    if (menu)
        addChild(menu);
}
