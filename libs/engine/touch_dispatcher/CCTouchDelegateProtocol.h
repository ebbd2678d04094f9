#pragma once

namespace cc {

class CCTouch;
class CCEvent;
class CCSet;

// Receiver of touches. Every implementation is also a CCObject: the dispatcher's
// handler retains it while it is registered. The event argument is always null.
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() {}

    // True claims the touch: its moves, end or cancel then come to this delegate.
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; return false; }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }

    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) { (void)pTouches; (void)pEvent; }
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) { (void)pTouches; (void)pEvent; }
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) { (void)pTouches; (void)pEvent; }
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) { (void)pTouches; (void)pEvent; }
};

// For widgets that take claimed touches one at a time without being layers.
class CCTargetedTouchDelegate : public CCTouchDelegate {
public:
    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; return false; }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) { (void)pTouch; (void)pEvent; }
};

} // namespace cc
