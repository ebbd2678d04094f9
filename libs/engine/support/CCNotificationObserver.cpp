/*
 * Holds one registration's target, selector, name, object filter and script handler id, and calls
 * the selector when the center delivers a post to it.
 */
#include "support/CCNotificationObserver.h"

namespace cc {

CCNotificationObserver::CCNotificationObserver(CCObject* target, ccObjectSelector selector, const char* name,
                                               CCObject* obj)
    : m_target(target), m_selector(selector), m_name(name), m_object(obj), m_nHandler(0)
{
}

CCNotificationObserver::~CCNotificationObserver() {}

void CCNotificationObserver::performSelector(CCObject* obj)
{
    // An observer without a target or selector stays registered but does nothing when posted to.
    if (m_target == nullptr || m_selector == nullptr) {
        return;
    }
    (m_target->*m_selector)(obj != nullptr ? obj : m_object);
}

CCObject* CCNotificationObserver::getTarget()
{
    return m_target;
}

ccObjectSelector CCNotificationObserver::getSelector()
{
    return m_selector;
}

const char* CCNotificationObserver::getName()
{
    return m_name.c_str();
}

CCObject* CCNotificationObserver::getObject()
{
    return m_object;
}

int CCNotificationObserver::getHandler()
{
    return m_nHandler;
}

void CCNotificationObserver::setHandler(int handler)
{
    // Only stores the id; the center skips any observer whose id is not 0.
    m_nHandler = handler;
}

} // namespace cc
