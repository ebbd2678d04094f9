/*
 * A handler holds a delegate and retains the delegate's CCObject side, found by dynamic_cast,
 * releasing it when the delegate is replaced or the handler is destroyed. A delegate that is not a
 * CCObject is held without any retain.
 */
#include "keypad_dispatcher/CCKeypadDelegate.h"

namespace cc {

namespace {

CCObject* objectOf(CCKeypadDelegate* delegate) {
    return dynamic_cast<CCObject*>(delegate);
}

} // namespace

CCKeypadHandler::CCKeypadHandler() : m_pDelegate(NULL) {}

CCKeypadHandler::~CCKeypadHandler() {
    if (m_pDelegate) {
        if (CCObject* object = objectOf(m_pDelegate)) {
            object->release();
        }
    }
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate) {
    CCKeypadHandler* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        handler->release();
        return NULL;
    }
    handler->autorelease();
    return handler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate) {
    // The new delegate is retained before the old one is released, so setting the same delegate
    // again never drops its count to zero in between.
    if (CCObject* object = objectOf(delegate)) {
        object->retain();
    }
    if (m_pDelegate) {
        if (CCObject* old = objectOf(m_pDelegate)) {
            old->release();
        }
    }
    m_pDelegate = delegate;
    return true;
}

} // namespace cc
