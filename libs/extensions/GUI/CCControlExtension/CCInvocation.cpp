/*
 * Stores one handler registered for one control event and calls it with the sender and that event.
 */
#include "GUI/CCControlExtension/CCInvocation.h"

namespace cc {
namespace extension {

CCInvocation::CCInvocation(CCObject* target, SEL_CCControlHandler action, unsigned int controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent)
{
}

CCInvocation* CCInvocation::create(CCObject* target, SEL_CCControlHandler action, unsigned int controlEvent)
{
    // Returned autoreleased; the target is held only weakly.
    CCInvocation* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void CCInvocation::invoke(CCObject* sender)
{
    // The weak target is read once; a destroyed target or a null action makes invoke do nothing.
    CCObject* target = m_target.get();
    if (target && m_action)
        (target->*m_action)(sender, m_controlEvent);
}

} // namespace extension
} // namespace cc
