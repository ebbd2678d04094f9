/*
 * Gives the base actions their do-nothing behaviour: a plain action is done at once, its step and
 * update change nothing, and a finite-time action has no reverse until a subclass overrides these.
 */
#include "actions/CCAction.h"

namespace cc {

CCAction::CCAction() : m_pOriginalTarget(NULL), m_pTarget(NULL), m_nTag(kCCActionTagInvalid) {}

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

// With a zone carrying an object, only the tag is written into it, so ccCopyAs can reuse this for
// the part all actions share; otherwise the copy is new and not autoreleased.
CCObject* CCAction::copyWithZone(CCZone* zone) {
    CCAction* copy = NULL;
    if (zone && zone->m_pCopyObject) {
        // A subclass is building its copy and fills in the base part here.
        copy = static_cast<CCAction*>(zone->m_pCopyObject);
    } else {
        copy = new CCAction();
    }
    copy->m_nTag = m_nTag;
    return copy;
}

bool CCAction::isDone() {
    return true;
}

void CCAction::startWithTarget(CCNode* target) {
    m_pOriginalTarget = target;
    m_pTarget = target;
}

void CCAction::stop() {
    m_pTarget = NULL;
}

void CCAction::step(float dt) {
    (void)dt;
}

void CCAction::update(float time) {
    (void)time;
}

CCFiniteTimeAction::CCFiniteTimeAction() : m_fDuration(0) {}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    return NULL;
}

} // namespace cc
