#pragma once

#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "UI/LowHandlePriorityMenu.h"
#include "UI/MenuItemButton.h"
#include "UI/ScreenLoader.h"
#include "UI/SingleTouchMenu.h"

// The loaders of the game's own menu classes, which any layout may contain.
typedef ScreenLoader<MenuItemButton, cc::extension::CCMenuItemImageLoader> MenuItemButtonLoader;
typedef ScreenLoader<SingleTouchMenu, cc::extension::CCMenuLoader> SingleTouchMenuLoader;
typedef ScreenLoader<LowHandlePriorityMenu, cc::extension::CCMenuLoader> LowHandlePriorityMenuLoader;
