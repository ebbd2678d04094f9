/*
 * Runs the dialog animations on cocos nodes: a dimming layer that catches taps behind a panel, a
 * slide-in and a slide-out, all timed by one 0.15 s constant. exitPanel takes the item that
 * addDimmingBackground returned, so it fades the same layer that was faded in.
 */
#include "Flow/DialogMotion.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"

using namespace cc;

namespace {

const float kDialogMotionTime = 0.15f;
// Out of 255, so the dim ends at about 69% black.
const GLubyte kDimmedOpacity = 175;

} // namespace

CCMenuItemImage* DialogMotion::addDimmingBackground(CCMenu* menu, CCObject* target, SEL_MenuHandler selector)
{
    if (!menu)
        return nullptr;
    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, 0));
    dim->setContentSize(menu->getContentSize());
    dim->runAction(CCFadeTo::create(kDialogMotionTime, kDimmedOpacity));
    CCMenuItemImage* item = CCMenuItemImage::create();
    // The colour layer serves as the item's normal image, so the whole menu-sized area takes taps
    // and calls the selector.
    item->setNormalImage(dim);
    item->setTarget(target, selector);
    item->setAnchorPoint(CCPointZero);
    item->setPosition(CCPointZero);
    menu->addChild(item);
    return item;
}

void DialogMotion::enterPanel(CCNode* panel, CCCallFunc* then)
{
    if (!panel) {
        // The callback still runs, at once, so the caller's flow goes on without a panel.
        if (then)
            then->execute();
        return;
    }
    const CCPoint place = panel->getPosition();
    // The panel starts at y 0 and moves to the saved position, so it rises by its laid-out y. A
    // panel laid out at y 0 does not move.
    panel->setPosition(CCPoint(place.x, 0));
    CCFiniteTimeAction* move = CCMoveTo::create(kDialogMotionTime, place);
    // The callback runs after the move; the cast gives both branches one type.
    panel->runAction(then ? static_cast<CCAction*>(CCSequence::createWithTwoActions(move, then)) : move);
}

void DialogMotion::exitPanel(CCMenuItemImage* background, CCNode* panel, CCCallFunc* then)
{
    if (background && background->getNormalImage())
        background->getNormalImage()->runAction(CCFadeTo::create(kDialogMotionTime, 0));
    if (!panel) {
        if (then)
            then->execute();
        return;
    }
    // Moving by minus the current y ends the panel at y 0, where enterPanel starts it.
    CCFiniteTimeAction* move = CCMoveBy::create(kDialogMotionTime, CCPoint(0, -panel->getPositionY()));
    panel->runAction(then ? static_cast<CCAction*>(CCSequence::createWithTwoActions(move, then)) : move);
}
