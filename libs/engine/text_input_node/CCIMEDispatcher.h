#pragma once

#include <list>

#include "text_input_node/CCIMEDelegate.h"

namespace cc {

// Hands keyboard text to the one attached delegate and keyboard notices to every
// registered delegate, newest first. Delegates are not owned.
class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // Null or already listed: ignored. Otherwise the delegate goes to the front.
    void addDelegate(CCIMEDelegate* delegate);
    // Null or unlisted: ignored. Removing the attached delegate detaches it
    // without any callback.
    void removeDelegate(CCIMEDelegate* delegate);

    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();

    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    bool isListed(CCIMEDelegate* delegate) const;
    CCIMEDelegate* attachedDelegate() const { return m_attached; }

private:
    CCIMEDispatcher() = default;
    CCIMEDispatcher(const CCIMEDispatcher&) = delete;
    CCIMEDispatcher& operator=(const CCIMEDispatcher&) = delete;

    void notify(void (CCIMEDelegate::*notice)(CCIMEKeyboardNotificationInfo&), CCIMEKeyboardNotificationInfo& info);

    std::list<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_attached = nullptr;
};

} // namespace cc
