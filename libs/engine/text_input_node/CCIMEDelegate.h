#pragma once

#include "cocoa/CCGeometry.h"

namespace cc {

// A keyboard show or hide notice: the keyboard's frame before and after its
// animation, in design units with y upwards, and the animation's length.
struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0.0f;
};

// Base of everything that takes keyboard text or keyboard notices. A delegate is
// registered with the dispatcher for its whole life; the defaults refuse to be
// attached, so such a delegate gets the notices but never text.
class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;

    CCIMEDelegate();
    // A copy is a delegate of its own, registered like any other.
    CCIMEDelegate(const CCIMEDelegate&);
    CCIMEDelegate& operator=(const CCIMEDelegate&) { return *this; }

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // UTF-8 bytes and their count.
    virtual void insertText(const char* text, int len) { (void)text; (void)len; }
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
};

} // namespace cc
