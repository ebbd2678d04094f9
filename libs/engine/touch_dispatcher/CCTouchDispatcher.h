#pragma once

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "support/data_support/ccCArray.h"
#include "touch_dispatcher/CCTouchKinds.h"
#include "touch_dispatcher/EGLTouchDelegate.h"

namespace cc {

class CCTouchDelegate;
class CCTouchHandler;

// Serves each touch event first to the targeted handlers, touch by touch in
// ascending priority (claiming and swallowing), then the touches left over to the
// standard handlers as a set. Registrations and removals made during an event are
// queued and applied when it ends.
class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher() = default;
    virtual ~CCTouchDispatcher();

    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    // While off, touch events are dropped.
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();

    // The handler of the delegate, targeted or standard, or null.
    CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);

    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);

    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent);
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent);
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent);
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent);

    // The registered handlers in the order they are served.
    CCArray* getTargetedHandlers() const { return m_pTargetedHandlers.get(); }
    CCArray* getStandardHandlers() const { return m_pStandardHandlers.get(); }
    bool isLocked() const { return m_bLocked; }

protected:
    // Adds at once, or queues the add while a dispatch is running.
    void addHandler(CCTouchHandler* pHandler, CCArray* pArray);
    void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceRemoveAllDelegates();
    CCTouchHandler* findHandler(CCArray* pArray, CCTouchDelegate* pDelegate);

private:
    CCTouchDispatcher(const CCTouchDispatcher&) = delete;
    CCTouchDispatcher& operator=(const CCTouchDispatcher&) = delete;

    CCRefPtr<CCArray> m_pTargetedHandlers;
    CCRefPtr<CCArray> m_pStandardHandlers;
    bool m_bLocked = false;
    int m_nDispatchDepth = 0;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    bool m_bToQuit = false;
    CCRefPtr<CCArray> m_pHandlersToAdd;
    ccCArray* m_pHandlersToRemove = nullptr;  // delegates, not retained
    bool m_bDispatchEvents = false;
};

} // namespace cc
