#pragma once

#include "actions/CCAction.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/TypeInfo.h"

namespace cc {

// An action that does its whole effect in one update. Run on its own it takes effect
// in the first frame after it starts and is removed in that frame; starting it does
// nothing yet.
class CCActionInstant : public CCFiniteTimeAction {
public:
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void step(float dt) override;
    void update(float t) override;
    // A copy of the action: doing it backwards is doing it again.
    CCFiniteTimeAction* reverse() override;
};

// Makes the node visible.
class CCShow : public CCActionInstant {
public:
    static CCShow* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Hides the node.
class CCHide : public CCActionInstant {
public:
    static CCHide* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Takes the node off its parent, cleaning it up when asked; a sequence that ends with
// it finishes its current update safely.
class CCRemoveSelf : public CCActionInstant {
public:
    CCRemoveSelf();

    static CCRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

private:
    bool m_bIsNeedCleanUp;
};

// Flips a sprite horizontally, or back.
class CCFlipX : public CCActionInstant {
public:
    CCFlipX();

    static CCFlipX* create(bool x);
    bool initWithFlipX(bool x);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

private:
    bool m_bFlipX;
};

// Calls a member function of an object, which the action keeps alive (retains) until
// the action is destroyed.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc();
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
    // Retains the new target and releases the previous one.
    virtual bool initWithTarget(CCObject* selectorTarget);
    // Calls the selector, when there is one.
    virtual void execute();

    CCObject* getTargetCallback() const { return m_pSelectorTarget.get(); }
    int getScriptHandler() const { return m_nScriptHandler; }

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;

protected:
    CCRefPtr<CCObject> m_pSelectorTarget;
    // A script engine's handler id; nothing sets it without a script engine.
    int m_nScriptHandler;
    SEL_CallFunc m_pCallFunc;
};

// Calls a member function of an object with the node the action runs on.
class CCCallFuncN : public CCCallFunc, public TypeInfo {
public:
    CCCallFuncN();

    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);
    using CCCallFunc::initWithTarget;

    // The id of CCCallFunc's type, which script bindings look the class up by.
    uint32_t getClassTypeInfo() override;

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

private:
    SEL_CallFuncN m_pCallFuncN;
};

} // namespace cc
