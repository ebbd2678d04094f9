#pragma once

#include "GUI/CCScrollView/CCScrollView.h"
#include "touch_dispatcher/CCTouch.h"

// Whether the last touch a list heard end dragged it past its move threshold: the one way
// the kit's lists tell a tap on a button in their content from a drag. It is for a list
// that hears a finger before the menus in its content (asked ahead of them, or at their
// priority and registered after them), so it hears a touch's end before they act on it.
// A press fires when its menu hears that end or later (a zooming button once it has grown
// back, perhaps after the next finger came down), so the answer is taken when a touch ends
// and kept until the next touch the list hears ends.
class ListDrag {
public:
    virtual ~ListDrag() = default;

    // A tremble under the threshold is a tap.
    bool isLastTouchMoved() const { return m_LastTouchMoved; }

    // Whether the kit's list nearest above the node (a row, a button in its content) was
    // dragged by its last touch; false outside a list.
    static bool draggedAbove(cc::CCNode* node);

protected:
    bool m_LastTouchMoved = false;
};

// A scroll or table view that keeps the answer of ListDrag.
template <class View>
class ListDragView : public View, public ListDrag {
public:
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override
    {
        settle(touch);
        View::ccTouchEnded(touch, event);
    }

    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent* event) override
    {
        settle(touch);
        View::ccTouchCancelled(touch, event);
    }

private:
    // Before the view's own end, which forgets its drag once its last finger lifts.
    void settle(cc::CCTouch* touch)
    {
        if (this->m_pTouches->containsObject(touch))
            m_LastTouchMoved = this->isTouchMoved();
    }
};
