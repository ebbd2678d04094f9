/*
 * Implements the instant actions, each of which does its whole effect inside update. step calls
 * update once with time 1, whatever dt is, and isDone is true from the start, so the action is
 * over after that one step. Show and Hide reverse into each other and a flip reverses into the
 * opposite flip, while removal and the base class reverse into an action of their own kind. The
 * call actions hold their selector target in a reference-counted pointer. The node-passing variant
 * reaches its own execute through the base update.
 */
#include "actions/CCActionInstant.h"

#include "base_nodes/CCNode.h"
#include "sprite_nodes/CCSprite.h"

namespace cc {

// ---- CCActionInstant ----

CCObject* CCActionInstant::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCActionInstant, CCFiniteTimeAction>(this, zone);
}

bool CCActionInstant::isDone() {
    return true;
}

// The frame time is ignored: the effect is the same however long the frame was, and update always
// gets the end of the action.
void CCActionInstant::step(float dt) {
    (void)dt;
    update(1);
}

void CCActionInstant::update(float t) {
    (void)t;
}

CCFiniteTimeAction* CCActionInstant::reverse() {
    return ccAutoreleasedCopy(this);
}

// ---- CCShow, CCHide ----

CCShow* CCShow::create() {
    return ccAutoreleased(new CCShow());
}

CCObject* CCShow::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCShow, CCActionInstant>(this, zone);
}

void CCShow::update(float t) {
    (void)t;
    m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() {
    return CCHide::create();
}

CCHide* CCHide::create() {
    return ccAutoreleased(new CCHide());
}

CCObject* CCHide::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCHide, CCActionInstant>(this, zone);
}

void CCHide::update(float t) {
    (void)t;
    m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() {
    return CCShow::create();
}

// ---- CCRemoveSelf ----

CCRemoveSelf::CCRemoveSelf() : m_bIsNeedCleanUp(true) {}

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp) {
    CCRemoveSelf* remove = new CCRemoveSelf();
    remove->init(isNeedCleanUp);
    return ccAutoreleased(remove);
}

bool CCRemoveSelf::init(bool isNeedCleanUp) {
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

CCObject* CCRemoveSelf::copyWithZone(CCZone* zone) {
    CCRemoveSelf* copy = ccCopyAs<CCRemoveSelf, CCActionInstant>(this, zone);
    // init sets the copy's cleanup flag from this action's, so a copy removes its node the same
    // way.
    copy->init(m_bIsNeedCleanUp);
    return copy;
}

void CCRemoveSelf::update(float t) {
    (void)t;
    // The flag goes straight to removeFromParentAndCleanup on the node the action runs on.
    m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

CCFiniteTimeAction* CCRemoveSelf::reverse() {
    return CCRemoveSelf::create(m_bIsNeedCleanUp);
}

// ---- CCFlipX ----

CCFlipX::CCFlipX() : m_bFlipX(false) {}

CCFlipX* CCFlipX::create(bool x) {
    CCFlipX* flip = new CCFlipX();
    flip->initWithFlipX(x);
    return ccAutoreleased(flip);
}

bool CCFlipX::initWithFlipX(bool x) {
    m_bFlipX = x;
    return true;
}

CCObject* CCFlipX::copyWithZone(CCZone* zone) {
    CCFlipX* copy = ccCopyAs<CCFlipX, CCActionInstant>(this, zone);
    copy->initWithFlipX(m_bFlipX);
    return copy;
}

void CCFlipX::update(float t) {
    (void)t;
    // The target is taken to be a sprite; the cast is not checked.
    static_cast<CCSprite*>(m_pTarget)->setFlipX(m_bFlipX);
}

CCFiniteTimeAction* CCFlipX::reverse() {
    // Reversing flips the other way: a flip to true reverses into a flip to false.
    return CCFlipX::create(!m_bFlipX);
}

// ---- CCCallFunc, CCCallFuncN ----

CCCallFunc::CCCallFunc() : m_nScriptHandler(0), m_pCallFunc(NULL) {}

CCCallFunc::~CCCallFunc() {}

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector) {
    CCCallFunc* call = new CCCallFunc();
    call->initWithTarget(selectorTarget);
    // The selector is set after initWithTarget, which takes only the target.
    call->m_pCallFunc = selector;
    return ccAutoreleased(call);
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget) {
    m_pSelectorTarget.reset(selectorTarget);
    return true;
}

void CCCallFunc::execute() {
    // With no selector nothing is called, but the target is still held.
    if (m_pCallFunc)
        (m_pSelectorTarget.get()->*m_pCallFunc)();
}

CCObject* CCCallFunc::copyWithZone(CCZone* zone) {
    CCCallFunc* copy = ccCopyAs<CCCallFunc, CCActionInstant>(this, zone);
    // The copy holds the same selector target, not a copy of it, and retains it again through its
    // own pointer.
    copy->initWithTarget(m_pSelectorTarget.get());
    copy->m_pCallFunc = m_pCallFunc;
    return copy;
}

void CCCallFunc::update(float t) {
    (void)t;
    // execute is virtual, so a CCCallFuncN runs its own execute with the node here, not the plain
    // selector.
    execute();
}

CCCallFuncN::CCCallFuncN() : m_pCallFuncN(NULL) {}

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* call = new CCCallFuncN();
    call->initWithTarget(selectorTarget, selector);
    return ccAutoreleased(call);
}

bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector) {
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncN = selector;
    return true;
}

uint32_t CCCallFuncN::getClassTypeInfo() {
    // The hash is worked out on the first call and kept in a function-local static.
    static const uint32_t id = TypeInfo::hashOfType<CCCallFunc>();
    return id;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone) {
    CCCallFuncN* copy = ccCopyAs<CCCallFuncN, CCCallFunc>(this, zone);
    copy->initWithTarget(m_pSelectorTarget.get(), m_pCallFuncN);
    return copy;
}

void CCCallFuncN::execute() {
    // The node the action runs on is passed to the selector; the base selector m_pCallFunc stays
    // null here and is not called.
    if (m_pCallFuncN)
        (m_pSelectorTarget.get()->*m_pCallFuncN)(m_pTarget);
}

} // namespace cc
