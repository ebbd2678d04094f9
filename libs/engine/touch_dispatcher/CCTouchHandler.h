#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cc {

// One registration with the touch dispatcher. Retains its delegate for its life.
class CCTouchHandler : public CCObject {
public:
    CCTouchHandler() = default;
    virtual ~CCTouchHandler();

    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    int getPriority() const { return m_nPriority; }
    int getEnabledSelectors() const { return m_nEnabledSelectors; }
    void setEnabledSelectors(int value) { m_nEnabledSelectors = value; }

protected:
    CCTouchDelegate* m_pDelegate = nullptr;
    CCRefPtr<CCObject> m_delegateObject;  // the delegate's reference count
    int m_nPriority = 0;
    int m_nEnabledSelectors = 0;
};

// Receives the touches left over by the targeted handlers, as a set.
class CCStandardTouchHandler : public CCTouchHandler {
public:
    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

// Receives touches one at a time and claims them; a swallowing handler keeps the
// touches it claimed from everyone served after it.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler();

    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    // The claimed touches that have not ended or been cancelled (retained).
    CCSet* getClaimedTouches() const { return m_pClaimedTouches.get(); }

private:
    // Only the three-argument init makes a targeted handler.
    using CCTouchHandler::initWithDelegate;

    bool m_bSwallowsTouches = false;
    CCRefPtr<CCSet> m_pClaimedTouches;
};

} // namespace cc
