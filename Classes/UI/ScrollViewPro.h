#pragma once

#include "GUI/CCScrollView/CCScrollView.h"

// A scroll view that remembers whether the current touch dragged past the move
// threshold, so buttons in its content can ignore a touch that was a drag.
class ScrollViewPro : public cc::extension::CCScrollView {
public:
    // Null when the view cannot be made.
    static ScrollViewPro* create(cc::CCSize viewSize, cc::CCNode* container);

    bool isLastTouchMoved() const { return m_LastTouchMoved; }

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;

private:
    bool m_LastTouchMoved = false;
};
