#pragma once

#include "cocoa/CCObject.h"

namespace cc {

// Receiver of the back and menu keys. Every delegate is also a CCObject, which the
// dispatcher retains while the delegate is registered.
class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() {}
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// One registration: holds the delegate and retains its CCObject.
class CCKeypadHandler : public CCObject {
public:
    CCKeypadHandler();
    ~CCKeypadHandler() override;

    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* delegate);
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);

    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate;
};

} // namespace cc
