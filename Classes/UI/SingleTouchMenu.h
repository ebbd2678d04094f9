#pragma once

#include "cocoa/CCWeakRef.h"
#include "menu_nodes/CCMenu.h"

// A menu whose finger may leave and re-enter only the item it pressed first; sliding
// onto another item selects nothing.
class SingleTouchMenu : public cc::CCMenu {
public:
    static SingleTouchMenu* create();
    static const char* className() { return "SingleTouchMenu"; }

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;

private:
    // Not owned; reads null should the item go away during the touch.
    cc::CCWeakRef<cc::CCMenuItem> m_TouchBeganItem;
};
