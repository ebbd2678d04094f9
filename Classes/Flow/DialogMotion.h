#pragma once

#include "cocoa/CCObject.h"

namespace cc {
class CCCallFunc;
class CCMenu;
class CCMenuItemImage;
class CCNode;
}

// The motion the splash's two dialogs share: a black background that fades in behind
// the panel and takes taps outside it, the panel rising from the bottom on entry and
// sinking on exit, both in 0.15 s.
namespace DialogMotion {

// A full-menu item over a black layer that fades from 0 to 175, anchored at (0, 0) and
// added to the menu; null without a menu.
cc::CCMenuItemImage* addDimmingBackground(cc::CCMenu* menu, cc::CCObject* target, cc::SEL_MenuHandler selector);
// The panel put at (its x, 0), moving back to where the layout put it; then the call,
// at once when there is no panel.
void enterPanel(cc::CCNode* panel, cc::CCCallFunc* then);
// The background fades out while the panel moves down by its own y; then the call, at
// once when there is no panel.
void exitPanel(cc::CCMenuItemImage* background, cc::CCNode* panel, cc::CCCallFunc* then);

} // namespace DialogMotion
