#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// Touch priorities of the UI kit's overlays (lower is asked first): modal alerts and the
// busy indicator before the tutorial overlays, and those before the layouts' menus (-128).
enum {
    kModalTouchPriority = -138,
    kGuideTouchPriority = -130,
};

// An overlay takes touches one at a time at its priority, swallowing those it claims.
inline void setOverlayTouches(cc::CCLayer* layer, int priority, bool enabled)
{
    layer->setTouchPriority(priority);
    layer->setTouchMode(cc::kCCTouchesOneByOne);
    layer->setTouchEnabled(enabled);
}
