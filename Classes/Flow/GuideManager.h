#pragma once

#include "cocoa/CCObject.h"

namespace cc {
class CCNode;
}

// How screens and the battle reach the tutorial: its model and the state machine the
// flow controller owns.
class GuideManager {
public:
    static cc::CCNode* getFocusNodeForGuideLocation(int location);
    static int getCurrentSpotLightLocation();
    // Through the flow controller to the state machine.
    static void focusLocationEventDidHandled(int location);
    static void updateCurrentFocusLocation(int location);
    static bool isGuideFinished();
    // The spotlight shown holds the screen: it lights its node, or that node's screen is
    // still opening.
    static bool spotlightHoldsTouches();
    // The in-battle tutorial has ended.
    static void slideGuideDidFinished();
    // The ladder tutorial (steps 30000 to 30999); skipping it moves on to the arena's.
    static bool isInJingyingGuide();
    static void skipJingyingGuide();
    // The feature tutorials of the daily modes, the arena and the hero book.
    static bool isInDailyTaskGuide();
    static bool isInJWCGuide();
    static bool isInJXLGuide();
    // The battle scene has entered; the first summoning's effect was dismissed.
    static void repondToGameSceneEnterEvent();
    static void respondToShenjiangOneFinishEvent();
    // The home menu has entered; the home shows on it (entered, or come back to).
    static void homeMenuEntered();
    static void homeShown();

private:
    GuideManager() = delete;
};
