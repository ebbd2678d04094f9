/*
 * Builds the touch dispatcher's handler objects. The base init stores the delegate and priority,
 * clears the enabled selectors, and keeps a reference to the delegate's CCObject side. The
 * standard handler adds nothing to it, and the targeted handler adds its claimed-touch set and
 * swallow flag. Each static factory returns an autoreleased handler, or releases the handler and
 * returns null when its init fails.
 */
#include "touch_dispatcher/CCTouchHandler.h"

namespace cc {

CCTouchHandler::~CCTouchHandler() = default;

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    m_pDelegate = pDelegate;
    // A delegate that is not a CCObject casts to null, so nothing is held for it.
    m_delegateObject.reset(dynamic_cast<CCObject*>(pDelegate));
    m_nPriority = nPriority;
    m_nEnabledSelectors = 0;
    return true;
}

bool CCStandardTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    return CCTouchHandler::initWithDelegate(pDelegate, nPriority);
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority)
{
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    if (!handler->initWithDelegate(pDelegate, nPriority)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::CCTargetedTouchHandler() = default;

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    if (!CCTouchHandler::initWithDelegate(pDelegate, nPriority))
        return false;
    // The claimed-touch set is created only here, so a targeted handler gets one only through this
    // three-argument init.
    m_pClaimedTouches = CCRefPtr<CCSet>::adopt(new CCSet());
    m_bSwallowsTouches = bSwallow;
    return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow)
{
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    if (!handler->initWithDelegate(pDelegate, nPriority, bSwallow)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

} // namespace cc
