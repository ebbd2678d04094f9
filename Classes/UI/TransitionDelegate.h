#pragma once

namespace cc {
class CCNode;
}

// A panel the home menu shows in its panel stack.
class TransitionDelegate {
public:
    virtual ~TransitionDelegate() {}
    // Makes the panel visible and plays its entry.
    virtual void enterWithAnimation() {}
    // Plays its exit and ends hidden at its place; then removes itself when asked.
    virtual void exitWithAnimation(bool remove) { (void)remove; }
    // The panel's own node, which the home menu adds and positions.
    virtual cc::CCNode* getOwner() { return nullptr; }
};
