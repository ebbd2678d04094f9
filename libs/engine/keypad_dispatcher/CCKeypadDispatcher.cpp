/*
 * Keeps handlers in a CCArray in the order they were added. Adding wraps the delegate in a new
 * handler and appends it. Removing scans from the front and drops the first handler whose delegate
 * matches, so later duplicates stay registered.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include "cocoa/CCArray.h"

namespace cc {

CCKeypadDispatcher::CCKeypadDispatcher() : m_pDelegates(CCArray::create()) {}

CCKeypadDispatcher::~CCKeypadDispatcher() {}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) {
        return;
    }
    forceAddDelegate(delegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) {
        return;
    }
    forceRemoveDelegate(delegate);
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* delegate) {
    CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate);
    if (handler) {
        m_pDelegates->addObject(handler);
    }
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* delegate) {
    for (unsigned int i = 0; i < m_pDelegates->count(); ++i) {
        CCKeypadHandler* handler = static_cast<CCKeypadHandler*>(m_pDelegates->objectAtIndex(i));
        if (handler && handler->getDelegate() == delegate) {
            // Returns at once, so the indices that shift after the removal are never used.
            m_pDelegates->removeObjectAtIndex(i);
            return;
        }
    }
}

} // namespace cc
