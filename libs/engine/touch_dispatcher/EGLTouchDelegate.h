#pragma once

namespace cc {

class CCSet;
class CCEvent;

// What the GL view calls with each event's set of touches; the event is null.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() {}
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;
};

} // namespace cc
