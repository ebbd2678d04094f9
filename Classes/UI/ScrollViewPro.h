#pragma once

#include "GUI/CCScrollView/CCScrollView.h"
#include "UI/ListDrag.h"

// A scroll view that tells a tap on a button in its content from a drag (ListDrag).
class ScrollViewPro : public ListDragView<cc::extension::CCScrollView> {
public:
    // Null when the view cannot be made.
    static ScrollViewPro* create(cc::CCSize viewSize, cc::CCNode* container);
};
