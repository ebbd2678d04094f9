#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"

namespace cc {

class CCArray;

// Keeps, in registration order, the objects that want the back and menu keys. Nothing
// in this system produces key events, so it only records registrations.
class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Null is ignored. No duplicate test: adding twice gives two handlers.
    void addDelegate(CCKeypadDelegate* delegate);
    // Removes the first handler of the delegate only; null and unknown delegates are ignored.
    void removeDelegate(CCKeypadDelegate* delegate);

    void forceAddDelegate(CCKeypadDelegate* delegate);
    void forceRemoveDelegate(CCKeypadDelegate* delegate);

private:
    CCRefPtr<CCArray> m_pDelegates;
};

} // namespace cc
