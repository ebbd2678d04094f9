#pragma once

#include "Flow/GuideModel.h"

namespace cc {
class CCLayer;
class CCMenuItemImage;
class CCNode;
}

class GuideFocusObject;

// What the victory and the defeat panels share.
namespace resultpanel {

// A menu over the whole background with one blank item, so no touch that reaches the
// background goes through to the menu below; the confirm button's face, registered as
// the tutorial's focus at the location. Missing members are skipped.
void prepare(GuideFocusObject* focus, cc::CCLayer* background, cc::CCMenuItemImage* confirm, GuideLocationType location);

// The panel leaves its parent, the flow goes on to the stage list (or the chapter
// reward) and the tutorial hears the location was used.
void close(cc::CCNode* panel, GuideFocusObject* focus, GuideLocationType location);

} // namespace resultpanel
