#pragma once

#include "menu_nodes/CCMenu.h"

// A menu asked after every handler of negative priority (dialogs, layout menus,
// scroll and table views): a background menu behind scrolling lists.
class LowHandlePriorityMenu : public cc::CCMenu {
public:
    static LowHandlePriorityMenu* create();
    static const char* className() { return "LowHandlePriorityMenu"; }

    void registerWithTouchDispatcher() override;
};
