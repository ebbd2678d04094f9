#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"

namespace cc {
namespace extension {

// One handler registered on a control for one event. The target is not kept alive:
// once it has been destroyed the invocation calls nothing.
class CCInvocation : public CCObject {
public:
    CCInvocation(CCObject* target, SEL_CCControlHandler action, unsigned int controlEvent);

    static CCInvocation* create(CCObject* target, SEL_CCControlHandler action, unsigned int controlEvent);

    // Calls the action on the target with (sender, event) when both are there.
    void invoke(CCObject* sender);

    SEL_CCControlHandler getAction() const { return m_action; }
    // Null once the target has been destroyed.
    CCObject* getTarget() const { return m_target.get(); }
    unsigned int getControlEvent() const { return m_controlEvent; }

private:
    SEL_CCControlHandler m_action;
    CCWeakRef<CCObject> m_target;
    unsigned int m_controlEvent;
};

} // namespace extension
} // namespace cc
