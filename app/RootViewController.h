#pragma once

// Which way the window may turn: portrait, and before system 6.0 portrait upside down too.
class RootViewController {
public:
    enum Orientation { kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeLeft = 3, kLandscapeRight = 4 };
    // The portrait mask alone.
    enum { kPortraitMask = 2 };

    // Systems before 6.0.
    static bool shouldAutorotateToInterfaceOrientation(int orientation)
    {
        return orientation == kPortrait || orientation == kPortraitUpsideDown;
    }
    // Systems from 6.0.
    static bool shouldAutorotate() { return true; }
    static unsigned int supportedInterfaceOrientations() { return kPortraitMask; }
};
