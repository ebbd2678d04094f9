#pragma once

#include <cstddef>

namespace cc {

class CCObject;
class CCNode;
class CCZone;
class CCDataVisitor;
class CCWeakRefBase;

// The object a copyWithZone call copies into, so that a subclass can reuse its base
// class's copy. The object is not retained.
class CCZone {
public:
    CCZone(CCObject* pObject = NULL) : m_pCopyObject(pObject) {}
    CCObject* m_pCopyObject;
};

// Copy protocol: a class that cannot be copied answers null.
class CCCopying {
public:
    virtual ~CCCopying() {}
    virtual CCObject* copyWithZone(CCZone* pZone);
};

// Root of every engine and game object: a unique id, a manual reference count and
// deferred release through the autorelease pools.
class CCObject : public CCCopying {
public:
    // Shared by every class; the first object ever created gets 1, ids are never reused.
    unsigned int m_uID;
    // Id of a script-side object bound to this one; no script engine sets it here.
    int m_nLuaID;

protected:
    unsigned int m_uReference;
    unsigned int m_uAutoReleaseCount;

public:
    CCObject();
    // A copied object is a new object: its own id, one reference, in no pool.
    CCObject(const CCObject& other);
    CCObject& operator=(const CCObject& other);
    virtual ~CCObject();

    // Inline: scene-graph walks hold every child they visit.
    void retain() { ++m_uReference; }
    // Destroys the object when the count drops to 0; never touches the pools.
    void release()
    {
        if (--m_uReference == 0)
            delete this;
    }
    // One deferred release: the current pool takes over the caller's reference.
    CCObject* autorelease();
    CCObject* copy();

    unsigned int retainCount() const { return m_uReference; }
    // How many autorelease-pool entries refer to the object right now. While a pool
    // drains, its entries all count as gone already.
    unsigned int autoreleaseCount() const;

    virtual bool isEqual(const CCObject* pObject);
    virtual void acceptVisitor(CCDataVisitor& visitor);
    virtual void update(float dt) { (void)dt; }

    friend class CCAutoreleasePool;

private:
    friend class CCWeakRefBase;
    // Weak references to this object (a list through them), cleared when it is destroyed.
    CCWeakRefBase* m_pWeakRefs;
};

// Member-function selectors, always stored and called together with their target.
typedef void (CCObject::*ccScheduleSelector)(float);
typedef void (CCObject::*ccCallFuncSelector)();
typedef void (CCObject::*ccCallFuncNSelector)(CCNode*);
typedef void (CCObject::*ccObjectSelector)(CCObject*);
typedef void (CCObject::*ccControlSelector)(CCObject*, unsigned int);

// The names the game code uses for the same types.
typedef ccScheduleSelector SEL_SCHEDULE;
typedef ccCallFuncSelector SEL_CallFunc;
typedef ccCallFuncNSelector SEL_CallFuncN;
typedef ccObjectSelector SEL_CallFuncO;
typedef ccObjectSelector SEL_MenuHandler;
typedef ccControlSelector SEL_CCControlHandler;

} // namespace cc

// Turn a member function of a CCObject subclass into the selector type.
#define schedule_selector(_SELECTOR) static_cast<cc::ccScheduleSelector>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<cc::ccCallFuncSelector>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<cc::ccCallFuncNSelector>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<cc::ccObjectSelector>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<cc::ccObjectSelector>(&_SELECTOR)
#define cccontrol_selector(_SELECTOR) static_cast<cc::ccControlSelector>(&_SELECTOR)
