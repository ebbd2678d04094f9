/*
 * Base of the touchable controls, holding enabled, selected and highlighted flags, a state value
 * and a dispatch table from each event bit to its list of invocations. Mask-taking methods split a
 * mask into single bits through forEachEvent and work on each bit's list. Each flag setter calls
 * the empty needsLayout hook for subclasses. Dispatch first copies a list, so handlers may change
 * lists or drop the control mid-send.
 */
#include "GUI/CCControlExtension/CCControl.h"

#include <vector>

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCInvocation.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchClip.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {
namespace extension {

namespace {
// Calls `apply` with each event of the mask, from bit 0 up.
template <class F>
void forEachEvent(CCControlEvent controlEvents, F apply)
{
    // For a mask of TouchDown and TouchUpInside (binary 100001), this calls apply(1) and then
    // apply(32). Bits 9 and up are never tested.
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (controlEvents & (1u << i))
            apply(1u << i);
    }
}
} // namespace

// Enabled starts false here; init sets it to true.
CCControl::CCControl()
    : m_bOpacityModifyRGB(false),
      m_eState(kCCControlStateNormal),
      m_bEnabled(false),
      m_bSelected(false),
      m_bHighlighted(false)
{
}

CCControl::~CCControl() {}

CCControl* CCControl::create()
{
    CCControl* control = new CCControl();
    // When init fails, the object is deleted and NULL is returned, so callers must check the
    // result.
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return NULL;
}

bool CCControl::init()
{
    if (!CCLayerRGBA::init())
        return false;
    // setEnabled(true) also sets the state to Normal. Each setter calls needsLayout, which is
    // virtual.
    m_eState = kCCControlStateNormal;
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    // A fresh empty table replaces any table made by an earlier dispatchListforControlEvent call.
    m_pDispatchTable = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    return true;
}

void CCControl::setOpacityModifyRGB(bool opacityModifyRGB)
{
    m_bOpacityModifyRGB = opacityModifyRGB;
    CCArray* children = getChildren();
    // getChildren may be null when there are no children. Children that are not RGBA are skipped.
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i)))
            rgba->setOpacityModifyRGB(opacityModifyRGB);
    }
}

bool CCControl::isOpacityModifyRGB() { return m_bOpacityModifyRGB; }

void CCControl::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // Enabling always sets Normal and disabling sets Disabled, whatever the state was before;
    // selected and highlighted do not touch m_eState here.
    m_eState = enabled ? kCCControlStateNormal : kCCControlStateDisabled;
    needsLayout();
}

bool CCControl::isEnabled() { return m_bEnabled; }

void CCControl::setSelected(bool selected)
{
    m_bSelected = selected;
    needsLayout();
}

bool CCControl::isSelected() { return m_bSelected; }

void CCControl::setHighlighted(bool highlighted)
{
    m_bHighlighted = highlighted;
    needsLayout();
}

bool CCControl::isHighlighted() { return m_bHighlighted; }

// Empty here; the base control has nothing to lay out.
void CCControl::needsLayout() {}

void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents)
{
    // A handler may remove the control, or change the lists being walked.
    CCRefPtr<CCControl> self(this);
    // The self reference keeps the control alive until every event of the mask has been sent, even
    // if a handler removes it.
    forEachEvent(controlEvents, [this](CCControlEvent event) {
        CCArray* list = dispatchListforControlEvent(event);
        // A referenced copy of the list is taken, so invocations added during this pass wait for
        // the next send, and ones removed during it are still called once.
        std::vector<CCRefPtr<CCInvocation>> invocations;
        invocations.reserve(list->count());
        for (unsigned int j = 0; j < list->count(); ++j)
            invocations.emplace_back(static_cast<CCInvocation*>(list->objectAtIndex(j)));
        for (const CCRefPtr<CCInvocation>& invocation : invocations)
            invocation->invoke(this);
    });
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents)
{
    forEachEvent(controlEvents,
                 [&](CCControlEvent event) { addTargetWithActionForControlEvent(target, action, event); });
}

void CCControl::addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                   CCControlEvent controlEvent)
{
    // Duplicates are not checked: adding the same target and action twice makes the handler run
    // twice per event.
    dispatchListforControlEvent(controlEvent)->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents)
{
    forEachEvent(controlEvents,
                 [&](CCControlEvent event) { removeTargetWithActionForControlEvent(target, action, event); });
}

void CCControl::removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                      CCControlEvent controlEvent)
{
    CCArray* list = dispatchListforControlEvent(controlEvent);
    // With both null, every handler of the event is removed.
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Walking from the end keeps the unvisited indices valid as entries are removed. A null target
    // matches any target and a null action matches any action, so target T with a null action
    // removes all of T's handlers.
    for (unsigned int i = list->count(); i-- > 0;) {
        CCInvocation* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
        const bool targetMatches = !target || invocation->getTarget() == target;
        const bool actionMatches = !action || invocation->getAction() == action;
        if (targetMatches && actionMatches)
            list->removeObjectAtIndex(i);
    }
}

CCArray* CCControl::dispatchListforControlEvent(CCControlEvent controlEvent)
{
    // The table is made on demand when this is called before init.
    if (!m_pDispatchTable)  // not initialised yet
        m_pDispatchTable = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    // The key is the event bit itself, for example 32 for TouchUpInside. A combined mask would get
    // a list of its own that sendActionsForControlEvents never reads.
    const long key = static_cast<long>(controlEvent);
    CCArray* list = static_cast<CCArray*>(m_pDispatchTable->objectForKey(key));
    if (!list) {
        // A new empty list is stored in the table so that later calls for the same event return
        // it.
        list = CCArray::createWithCapacity(1);
        m_pDispatchTable->setObject(list, key);
    }
    return list;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool CCControl::isTouchInside(CCTouch* touch)
{
    CCNode* parent = getParent();
    // boundingBox is in the parent's space, so the touch is converted there, or left in world
    // space when there is no parent. ccIsNodeShownAt must also accept the world location.
    const CCPoint location = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(location) && ccIsNodeShownAt(this, touch->getLocation());
}

bool CCControl::hasVisibleParents()
{
    // Walks up to the root; the control's own visibility is not checked.
    for (CCNode* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible())
            return false;
    }
    return true;
}

void CCControl::registerWithTouchDispatcher()
{
    // Passes true for swallowing, so touches this control claims are not offered to delegates
    // behind it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// onEnter and onExit only forward to the layer.
void CCControl::onEnter() { CCLayerRGBA::onEnter(); }

void CCControl::onExit() { CCLayerRGBA::onExit(); }

} // namespace extension
} // namespace cc
