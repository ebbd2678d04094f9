#pragma once

#include "base_nodes/CCNode.h"

namespace cc {

// The root node the director runs. Its position names its lower-left corner and its
// anchor, once sized, is the centre of the window.
class CCScene : public CCNode {
public:
    CCScene();
    ~CCScene() override;

    // An autoreleased scene, or null when init fails.
    static CCScene* create();
    // Takes the window size once; false without a director.
    bool init() override;
};

} // namespace cc
