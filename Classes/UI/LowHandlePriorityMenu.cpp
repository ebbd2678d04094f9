/*
 * A menu that registers for targeted touches at priority 0 and swallows those it claims, so
 * handlers of negative priority see each touch before it.
 */
#include "UI/LowHandlePriorityMenu.h"

#include "CCDirector.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "UI/CreateNode.h"

using namespace cc;

LowHandlePriorityMenu* LowHandlePriorityMenu::create() { return createNode<LowHandlePriorityMenu>(); }

void LowHandlePriorityMenu::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}
