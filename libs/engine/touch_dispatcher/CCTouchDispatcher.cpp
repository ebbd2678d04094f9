/*
 * Routes touch events to registered delegates. Targeted handlers get each touch alone, in priority
 * order, and may claim it and swallow it; standard handlers then get the set of touches none
 * swallowed. Registrations changed during a delivery are queued (handlers to add, delegates to
 * remove, a remove-all flag) and applied once the outermost event ends. Handlers live in two
 * priority-sorted arrays, and forceAddHandler keeps at most one handler per delegate in each.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchHandler.h"

namespace cc {

CCTouchDispatcher::~CCTouchDispatcher()
{
    // The removal queue is a plain C array of delegate pointers, not a reference-counted array, so
    // it is freed by hand.
    ccCArrayFree(m_pHandlersToRemove);
    m_pHandlersToRemove = nullptr;
}

bool CCTouchDispatcher::init()
{
    m_bDispatchEvents = true;
    m_pTargetedHandlers = CCRefPtr<CCArray>::adopt(new CCArray(8));
    m_pStandardHandlers = CCRefPtr<CCArray>::adopt(new CCArray(4));
    m_pHandlersToAdd = CCRefPtr<CCArray>::adopt(new CCArray(8));
    // init may run again, so an earlier queue is freed before a new one is made.
    ccCArrayFree(m_pHandlersToRemove);
    m_pHandlersToRemove = ccCArrayNew(8);
    m_bToRemove = false;
    m_bToAdd = false;
    m_bToQuit = false;
    m_bLocked = false;
    m_nDispatchDepth = 0;
    return true;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray)
{
    unsigned int u = 0;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj)
    {
        CCTouchHandler* h = static_cast<CCTouchHandler*>(pObj);
        // u ends as the count of handlers with a lower priority number, so lower numbers come
        // first and a new handler goes before existing ones of equal priority: new 0 into -10, 0,
        // 0, 5 lands at index 1.
        if (h->getPriority() < pHandler->getPriority())
            ++u;
        // The first registration of a delegate stays as it is.
        if (h->getDelegate() == pHandler->getDelegate())
            return;
    }
    // Reached only when the delegate had no handler in this array.
    pArray->insertObject(pHandler, u);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    addHandler(CCStandardTouchHandler::handlerWithDelegate(pDelegate, nPriority), m_pStandardHandlers.get());
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches)
{
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(pDelegate, nPriority, bSwallowsTouches),
               m_pTargetedHandlers.get());
}

void CCTouchDispatcher::addHandler(CCTouchHandler* pHandler, CCArray* pArray)
{
    if (!m_bLocked) {
        forceAddHandler(pHandler, pArray);
        return;
    }
    // During a dispatch: an add cancels a queued removal of the same delegate, else it waits.
    CCTouchDelegate* pDelegate = pHandler->getDelegate();
    // A delegate removed and added again within one event keeps its original handler, and the new
    // one is dropped.
    if (ccCArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        ccCArrayRemoveValue(m_pHandlersToRemove, pDelegate);
        return;
    }
    m_pHandlersToAdd->addObject(pHandler);
    m_bToAdd = true;
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate)
{
    // Each handler leaves its list before it is released, so a delegate destroyed
    // by that release finds the lists in order.
    for (CCArray* pArray : {m_pStandardHandlers.get(), m_pTargetedHandlers.get()}) {
        if (CCTouchHandler* pHandler = findHandler(pArray, pDelegate)) {
            pArray->removeObject(pHandler, false);
            pHandler->release();
        }
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate)
{
    if (!pDelegate)
        return;
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // Added and removed within one event: it never gets registered.
    if (CCTouchHandler* pHandler = findHandler(m_pHandlersToAdd.get(), pDelegate)) {
        m_pHandlersToAdd->removeObject(pHandler);
        return;
    }
    // Only the delegate pointer is queued; its handler is found and removed after the outermost
    // event.
    ccCArrayAppendValue(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates()
{
    if (!m_bLocked)
        forceRemoveAllDelegates();
    else
        m_bToQuit = true;
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate)
{
    // Targeted handlers are searched first, so a delegate in both lists yields its targeted
    // handler.
    if (CCTouchHandler* pHandler = findHandler(m_pTargetedHandlers.get(), pDelegate))
        return pHandler;
    return findHandler(m_pStandardHandlers.get(), pDelegate);
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* pArray, CCTouchDelegate* pDelegate)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pArray, pObj)
    {
        CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate)
            return pHandler;
    }
    return nullptr;
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex)
{
    // A delegate may feed another event from its callback; queued changes wait for
    // the outermost event to end, so no list changes under a walk.
    ++m_nDispatchDepth;
    m_bLocked = true;

    unsigned int uTargetedHandlersCount = m_pTargetedHandlers->count();
    unsigned int uStandardHandlersCount = m_pStandardHandlers->count();
    // A copy is needed only when both kinds exist: the targeted walk reads the caller's set while
    // swallowed touches are taken out of the copy that standard handlers get.
    bool bNeedsMutableSet = uTargetedHandlersCount && uStandardHandlersCount;

    // The copy is retained for the walk; without one the standard handlers get the set.
    CCRefPtr<CCSet> pMutableTouches =
        bNeedsMutableSet ? CCRefPtr<CCSet>::adopt(pTouches->mutableCopy()) : CCRefPtr<CCSet>(pTouches);

    if (uTargetedHandlersCount > 0) {
        // The walk reads the caller's set, so removing a swallowed touch from the copy cannot
        // disturb it.
        for (CCObject* pObject : *pTouches) {
            CCTouch* pTouch = static_cast<CCTouch*>(pObject);
            CCObject* pObj = nullptr;
            CCARRAY_FOREACH(m_pTargetedHandlers.get(), pObj)
            {
                CCTargetedTouchHandler* pHandler = static_cast<CCTargetedTouchHandler*>(pObj);
                CCTouchDelegate* pDelegate = pHandler->getDelegate();
                bool bClaimed = false;
                // Only a began event asks the delegate; later phases reach only handlers that
                // claimed this touch, and an end or cancel drops the claim.
                if (uIndex == CCTOUCHBEGAN) {
                    bClaimed = pDelegate->ccTouchBegan(pTouch, pEvent);
                    if (bClaimed)
                        pHandler->getClaimedTouches()->addObject(pTouch);
                } else if (pHandler->getClaimedTouches()->containsObject(pTouch)) {
                    bClaimed = true;
                    switch (uIndex) {
                    case CCTOUCHMOVED:
                        pDelegate->ccTouchMoved(pTouch, pEvent);
                        break;
                    case CCTOUCHENDED:
                        pDelegate->ccTouchEnded(pTouch, pEvent);
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    case CCTOUCHCANCELLED:
                        pDelegate->ccTouchCancelled(pTouch, pEvent);
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    default:
                        break;
                    }
                }
                // A swallowed touch reaches no later targeted handler: with two touches and one
                // swallowed, standard handlers get a set of one.
                if (bClaimed && pHandler->isSwallowsTouches()) {
                    if (bNeedsMutableSet)
                        pMutableTouches->removeObject(pTouch);
                    break;
                }
            }
        }
    }

    // When every touch was swallowed the copy is empty and no standard handler is called.
    if (uStandardHandlersCount > 0 && pMutableTouches->count() > 0) {
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pStandardHandlers.get(), pObj)
        {
            CCTouchDelegate* pDelegate = static_cast<CCTouchHandler*>(pObj)->getDelegate();
            switch (uIndex) {
            case CCTOUCHBEGAN:
                pDelegate->ccTouchesBegan(pMutableTouches.get(), pEvent);
                break;
            case CCTOUCHMOVED:
                pDelegate->ccTouchesMoved(pMutableTouches.get(), pEvent);
                break;
            case CCTOUCHENDED:
                pDelegate->ccTouchesEnded(pMutableTouches.get(), pEvent);
                break;
            case CCTOUCHCANCELLED:
                pDelegate->ccTouchesCancelled(pMutableTouches.get(), pEvent);
                break;
            default:
                break;
            }
        }
    }

    // The copy is released before any queued change is applied.
    pMutableTouches.reset();

    // An inner event returns here with the lock still on, so its queued changes wait for the outer
    // event.
    if (--m_nDispatchDepth > 0)
        return;
    m_bLocked = false;

    // Queued changes apply in a fixed order: removals, then adds, then remove-all.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
            forceRemoveDelegate(static_cast<CCTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        ccCArrayRemoveAllValues(m_pHandlersToRemove);
    }

    if (m_bToAdd) {
        m_bToAdd = false;
        CCObject* pObj = nullptr;
        CCARRAY_FOREACH(m_pHandlersToAdd.get(), pObj)
        {
            CCTouchHandler* pHandler = static_cast<CCTouchHandler*>(pObj);
            // A queued handler's list follows from its class, since the queue holds both kinds
            // together.
            if (dynamic_cast<CCTargetedTouchHandler*>(pHandler))
                forceAddHandler(pHandler, m_pTargetedHandlers.get());
            else
                forceAddHandler(pHandler, m_pStandardHandlers.get());
        }
        m_pHandlersToAdd->removeAllObjects();
    }

    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent)
{
    // With dispatch turned off the event is dropped entirely, and queued changes stay queued.
    if (m_bDispatchEvents)
        this->touches(touches, pEvent, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
        this->touches(touches, pEvent, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
        this->touches(touches, pEvent, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent)
{
    if (m_bDispatchEvents)
        this->touches(touches, pEvent, CCTOUCHCANCELLED);
}

} // namespace cc
