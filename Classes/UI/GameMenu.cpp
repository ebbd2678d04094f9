/*
 * Makes an empty menu layer through the shared node factory.
 */
#include "UI/GameMenu.h"

#include "UI/CreateNode.h"

GameMenu* GameMenu::create() { return createNode<GameMenu>(); }
