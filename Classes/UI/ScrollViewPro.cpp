/*
 * Makes the view: a failed init deletes it and returns null, and a successful one is autoreleased.
 */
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
