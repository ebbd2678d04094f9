#pragma once

#include "cocoa/CCObject.h"

namespace cc {

class CCNode;

// The tag of an action that has none.
enum { kCCActionTagInvalid = -1 };

// A time-driven change of one node. The action manager starts it on its target, then
// steps it once per frame until it is done. Targets are not retained.
class CCAction : public CCObject {
public:
    CCAction();
    // An autoreleased plain action.
    static CCAction* create();

    // Copies the tag only; a copy has no target.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual bool isDone();
    // Stores the node as both target and original target.
    virtual void startWithTarget(CCNode* target);
    // Clears the target; the original target stays.
    virtual void stop();
    // dt: seconds since the previous frame.
    virtual void step(float dt);
    // time: 0 at the start of the action, 1 at its end.
    void update(float time) override;

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    // The node the action was last started on; the action manager files it under this one.
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* originalTarget) { m_pOriginalTarget = originalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    CCNode* m_pOriginalTarget;
    CCNode* m_pTarget;
    int m_nTag;
};

// An action with a duration in seconds; never made on its own.
class CCFiniteTimeAction : public CCAction {
public:
    CCFiniteTimeAction();

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // A new autoreleased action playing the change backwards, or null.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

// The object a copyWithZone fills in, as a T: the zone's object when a subclass is
// building its copy, else a new T. Base's copy fills in the part the classes share.
template <class T, class Base>
T* ccCopyAs(Base* self, CCZone* zone) {
    T* copy = zone && zone->m_pCopyObject ? static_cast<T*>(zone->m_pCopyObject) : new T();
    CCZone baseZone(copy);
    self->Base::copyWithZone(&baseZone);
    return copy;
}

// Hands a new action to the pool, as create functions do.
template <class T>
T* ccAutoreleased(T* action) {
    action->autorelease();
    return action;
}

// An autoreleased copy, for a container to retain.
template <class T>
T* ccAutoreleasedCopy(T* action) {
    return ccAutoreleased(static_cast<T*>(action->copy()));
}

} // namespace cc
