#include "UI/ScrollViewPro.h"

using namespace cc;

ScrollViewPro* ScrollViewPro::create(CCSize viewSize, CCNode* container)
{
    ScrollViewPro* view = new ScrollViewPro();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollViewPro::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    m_LastTouchMoved = false;
    return CCScrollView::ccTouchBegan(touch, event);
}

void ScrollViewPro::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchMoved(touch, event);
    if (isTouchMoved())
        m_LastTouchMoved = true;
}
