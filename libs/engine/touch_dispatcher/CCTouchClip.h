#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

class CCNode;

// A node that clips what it draws of its children (a scroll view to its bounds, a stencil)
// tells where it hides them, so that touches are clipped as the drawing is.
class CCTouchClip {
public:
    virtual ~CCTouchClip() = default;
    // Whether what the node draws of its children shows at the world point.
    virtual bool showsChildrenAt(const CCPoint& worldPoint) = 0;
};

// Whether the player sees the node at the world point: it and every ancestor visible, and
// no ancestor that clips hiding the point. Every hit test of a touch asks this, so a
// button takes a touch only where it is seen and leaves the rest to what is drawn there.
bool ccIsNodeShownAt(CCNode* node, const CCPoint& worldPoint);

} // namespace cc
