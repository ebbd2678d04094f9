/*
 * Keeps a list of registered IME delegates and the one attached delegate, sending keyboard text
 * and deletions only to the attached one and keyboard show or hide notices to every listed one.
 * Delegates add themselves in their constructors, copies included, and remove themselves in the
 * destructor, so the list follows live objects. Attaching asks the current delegate to let go and
 * the new one to accept, both before any state changes, and only then runs the callbacks. Notices
 * walk a snapshot, so a callback may create or destroy delegates.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>
#include <vector>

namespace cc {

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::CCIMEDelegate(const CCIMEDelegate&) { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    // Built on the first call, so a delegate constructed before main still registers into a list
    // that exists.
    static CCIMEDispatcher instance;
    return &instance;
}

bool CCIMEDispatcher::isListed(CCIMEDelegate* delegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate)
{
    if (!delegate || isListed(delegate))
        return;
    // Adding at the front is what makes notices reach the newest delegate first.
    m_delegates.push_front(delegate);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate)
{
    if (!delegate)
        return;
    auto found = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (found == m_delegates.end())
        return;
    m_delegates.erase(found);
    // Called from ~CCIMEDelegate, where the derived overrides are already gone, so the pointer is
    // only forgotten and no didDetachWithIME runs.
    if (m_attached == delegate)
        m_attached = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate)
{
    if (!delegate || !isListed(delegate))
        return false;
    if (CCIMEDelegate* old = m_attached) {
        // Both must consent before anything changes; if either refuses, the old delegate stays
        // attached and neither callback runs.
        if (!old->canDetachWithIME() || !delegate->canAttachWithIME())
            return false;
        // Cleared before the old delegate's callback, so during didDetachWithIME the dispatcher
        // reports no attached delegate and a detachWithIME from that callback returns false.
        m_attached = nullptr;
        old->didDetachWithIME();
        m_attached = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME())
        return false;
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate)
{
    if (!delegate || m_attached != delegate || !delegate->canDetachWithIME())
        return false;
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len)
{
    // Null text, a zero or negative length, or no attached delegate drops the text silently.
    if (!text || len <= 0 || !m_attached)
        return;
    m_attached->insertText(text, len);
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_attached)
        m_attached->deleteBackward();
}

void CCIMEDispatcher::notify(void (CCIMEDelegate::*notice)(CCIMEKeyboardNotificationInfo&),
                             CCIMEKeyboardNotificationInfo& info)
{
    // A delegate may create or destroy delegates from its callback: walk a copy and
    // skip the ones destroyed meanwhile.
    std::vector<CCIMEDelegate*> snapshot(m_delegates.begin(), m_delegates.end());
    for (CCIMEDelegate* delegate : snapshot) {
        // isListed is a linear search, so a notice to n delegates costs about n squared
        // comparisons.
        if (isListed(delegate))
            (delegate->*notice)(info);
    }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    notify(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info)
{
    notify(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    notify(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info)
{
    notify(&CCIMEDelegate::keyboardDidHide, info);
}

} // namespace cc
