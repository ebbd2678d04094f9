#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {
class CCAnimation;
class CCFiniteTimeAction;
class CCNode;
}

namespace SummonLight {

// The burst over a new hero: a large light sprite and a node holding the light and sun
// particles (the sun's texture is the second light frame), both added to the container
// at the point; each with its tag when the tag is not -1. A missing frame leaves the
// light out (null), a missing particle list its particles.
struct Burst {
    cc::CCNode* light = nullptr;
    cc::CCNode* particles = nullptr;
};
Burst addLight(cc::CCNode* container, const cc::CCPoint& at, int lightTag = -1, int particlesTag = -1);

// The animation played once, or an instant that does nothing when there is none.
cc::CCFiniteTimeAction* playOnce(cc::CCAnimation* animation);

} // namespace SummonLight
