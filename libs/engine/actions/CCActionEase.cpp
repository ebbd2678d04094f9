/*
 * Implements the easing actions: each wraps an inner interval action, takes its duration, and
 * forwards every update after remapping t through a curve (power, sine, elastic, bounce or back).
 * Helpers share the plumbing: createEase builds and autoreleases an ease, or gives null for a null
 * inner action; copyEase wraps an autoreleased copy of the inner action and reapplies rate or
 * period; easeOfReverse wraps the inner action's reverse in the mirrored kind. Each curve maps t =
 * 1 to 1, but back and elastic curves leave [0, 1] between the ends.
 */
#include "actions/CCActionEase.h"

#include <cmath>

namespace cc {

namespace {

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const float kBackOvershoot = 1.70158f;
const float kBackInOutOvershoot = 2.5949094f;  // 1.70158 * 1.525

template <class T>
T* createEase(CCActionInterval* action) {
    T* ease = new T();
    // The half-built ease is released when init fails, so a null inner action gives a null result.
    if (!ease->initWithAction(action)) {
        ease->release();
        return NULL;
    }
    return ccAutoreleased(ease);
}

// A concrete ease's copy is a fresh ease around a copy of the inner action: it takes
// the duration from that action but not the tag (only the plain ease copies its tag).
template <class T>
T* copyEase(T* self, CCZone* zone) {
    T* copy = zone && zone->m_pCopyObject ? static_cast<T*>(zone->m_pCopyObject) : new T();
    copy->initWithAction(ccAutoreleasedCopy(self->getInnerAction()));
    return copy;
}

// An ease with its rate or period set.
template <class T, class Owner>
T* createEase(CCActionInterval* action, void (Owner::*set)(float), float value) {
    T* ease = createEase<T>(action);
    // The setter runs only when creation succeeded, so a null inner action returns null without
    // touching a member.
    if (ease)
        (ease->*set)(value);
    return ease;
}

template <class T, class Owner>
T* copyEase(T* self, CCZone* zone, float (Owner::*get)() const, void (Owner::*set)(float)) {
    T* copy = copyEase(self, zone);
    (copy->*set)((self->*get)());
    return copy;
}

// An ease of kind T around the reverse of an inner action; null when the inner action
// has no reverse.
template <class T>
T* easeOfReverse(CCActionInterval* inner) {
    // The inner action's reverse may be null, which createEase passes on as a null result.
    return createEase<T>(inner->reverse());
}

} // namespace

// ---- CCActionEase ----

CCActionEase::CCActionEase() {}

CCActionEase* CCActionEase::create(CCActionInterval* action) {
    return createEase<CCActionEase>(action);
}

// A null action fails and leaves the ease as it was; otherwise the duration is copied from the
// inner action at this moment, so later changes to it are not followed.
bool CCActionEase::initWithAction(CCActionInterval* action) {
    if (!action)
        return false;
    CCActionInterval::initWithDuration(action->getDuration());
    m_pInner.reset(action);
    return true;
}

CCActionInterval* CCActionEase::getInnerAction() {
    return m_pInner.get();
}

CCObject* CCActionEase::copyWithZone(CCZone* zone) {
    CCActionEase* copy = ccCopyAs<CCActionEase, CCActionInterval>(this, zone);
    copy->initWithAction(ccAutoreleasedCopy(m_pInner.get()));
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action starts after the base start, on the ease's own target, so both share one
    // target.
    m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop() {
    // The inner action stops first, while the ease still holds its target.
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float t) {
    m_pInner->update(t);
}

CCActionInterval* CCActionEase::reverse() {
    return easeOfReverse<CCActionEase>(m_pInner.get());
}

// ---- Rate eases ----

CCEaseRateAction::CCEaseRateAction() : m_fRate(0) {}

CCEaseIn* CCEaseIn::create(CCActionInterval* action, float rate) {
    return createEase<CCEaseIn>(action, &CCEaseRateAction::setRate, rate);
}

CCObject* CCEaseIn::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseRateAction::getRate, &CCEaseRateAction::setRate);
}

void CCEaseIn::update(float t) {
    // Example: rate 2, t = 0.5 gives 0.25, so the change lags at first and catches up at the end.
    m_pInner->update(powf(t, m_fRate));
}

CCActionInterval* CCEaseIn::reverse() {
    // The reversed inner action is eased with rate 1 / rate: rate 2 becomes 0.5.
    return createEase<CCEaseIn>(m_pInner->reverse(), &CCEaseRateAction::setRate, 1 / m_fRate);
}

CCEaseOut* CCEaseOut::create(CCActionInterval* action, float rate) {
    return createEase<CCEaseOut>(action, &CCEaseRateAction::setRate, rate);
}

CCObject* CCEaseOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseRateAction::getRate, &CCEaseRateAction::setRate);
}

void CCEaseOut::update(float t) {
    // Exponent 1 / rate: rate 2, t = 0.25 gives 0.5, fast at first and slow at the end.
    m_pInner->update(powf(t, 1 / m_fRate));
}

CCActionInterval* CCEaseOut::reverse() {
    return createEase<CCEaseOut>(m_pInner->reverse(), &CCEaseRateAction::setRate, 1 / m_fRate);
}

CCEaseInOut* CCEaseInOut::create(CCActionInterval* action, float rate) {
    return createEase<CCEaseInOut>(action, &CCEaseRateAction::setRate, rate);
}

CCObject* CCEaseInOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseRateAction::getRate, &CCEaseRateAction::setRate);
}

void CCEaseInOut::update(float t) {
    // Each half is rescaled to [0, 1]: rate 2, t = 0.25 gives u = 0.5 and 0.5 · 0.25 = 0.125; t =
    // 0.75 gives 1 − 0.125 = 0.875, symmetric about 0.5.
    const float u = t * 2;
    if (u < 1)
        m_pInner->update(0.5f * powf(u, m_fRate));
    else
        m_pInner->update(1.0f - 0.5f * powf(2 - u, m_fRate));
}

CCActionInterval* CCEaseInOut::reverse() {
    // The in-out curve is symmetric, so the reverse keeps the same rate.
    return createEase<CCEaseInOut>(m_pInner->reverse(), &CCEaseRateAction::setRate, m_fRate);
}

// ---- Sine eases ----

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* action) {
    return createEase<CCEaseSineIn>(action);
}

CCObject* CCEaseSineIn::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseSineIn::update(float t) {
    // Quarter cosine: t = 0.5 gives 1 − cos(π/4) ≈ 0.293.
    m_pInner->update(1 - cosf(t * kHalfPi));
}

CCActionInterval* CCEaseSineIn::reverse() {
    // Sine-in and sine-out are each other's mirror, so reversing swaps the kind.
    return easeOfReverse<CCEaseSineOut>(m_pInner.get());
}

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* action) {
    return createEase<CCEaseSineOut>(action);
}

CCObject* CCEaseSineOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseSineOut::update(float t) {
    m_pInner->update(sinf(t * kHalfPi));
}

CCActionInterval* CCEaseSineOut::reverse() {
    return easeOfReverse<CCEaseSineIn>(m_pInner.get());
}

// ---- Elastic eases ----

CCEaseElastic::CCEaseElastic() : m_fPeriod(0.3f) {}

float CCEaseElastic::periodOr(float fallback) {
    // A zero period is replaced by the fallback and kept in the member, so it stays fixed from the
    // first update on.
    if (m_fPeriod == 0)
        m_fPeriod = fallback;
    return m_fPeriod;
}

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* action, float period) {
    return createEase<CCEaseElasticIn>(action, &CCEaseElastic::setPeriod, period);
}

CCObject* CCEaseElasticIn::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseElastic::getPeriod, &CCEaseElastic::setPeriod);
}

void CCEaseElasticIn::update(float t) {
    // The ends are passed through unchanged so the inner action starts and finishes exactly; the
    // exponential factor, 2^-10 at t = 0, never reaches zero.
    if (t == 0 || t == 1) {
        m_pInner->update(t);
        return;
    }
    const float p = periodOr(0.3f);
    const float u = t - 1;
    // A growing envelope 2^(10(t − 1)) times a sine whose period in t is p, 0.3 unless set.
    m_pInner->update(exp2f(10 * u) * sinf((u - 0.25f * p) * -kPi * 2 / p));
}

CCActionInterval* CCEaseElasticIn::reverse() {
    // The period carries over as stored, zero included, so the new ease applies its own fallback.
    return createEase<CCEaseElasticOut>(m_pInner->reverse(), &CCEaseElastic::setPeriod, m_fPeriod);
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* action, float period) {
    return createEase<CCEaseElasticOut>(action, &CCEaseElastic::setPeriod, period);
}

CCObject* CCEaseElasticOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseElastic::getPeriod, &CCEaseElastic::setPeriod);
}

void CCEaseElasticOut::update(float t) {
    if (t == 0 || t == 1) {
        m_pInner->update(t);
        return;
    }
    const float p = periodOr(0.3f);
    m_pInner->update(exp2f(-10 * t) * sinf((t - 0.25f * p) * kPi * 2 / p) + 1);
}

CCActionInterval* CCEaseElasticOut::reverse() {
    return createEase<CCEaseElasticIn>(m_pInner->reverse(), &CCEaseElastic::setPeriod, m_fPeriod);
}

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* action, float period) {
    return createEase<CCEaseElasticInOut>(action, &CCEaseElastic::setPeriod, period);
}

CCObject* CCEaseElasticInOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, &CCEaseElastic::getPeriod, &CCEaseElastic::setPeriod);
}

void CCEaseElasticInOut::update(float t) {
    if (t == 0 || t == 1) {
        m_pInner->update(t);
        return;
    }
    // Each half squeezes its curve into half the time; the fallback period is widened to 0.45.
    const float p = periodOr(0.3f * 1.5f);
    const float u = t * 2 - 1;
    const float wave = sinf((u - 0.25f * p) * kPi * 2 / p);
    // u < 0 is the first half, an elastic-in squeezed into [0, 0.5]; the second half mirrors it
    // toward 1.
    if (u < 0)
        m_pInner->update(-0.5f * exp2f(10 * u) * wave);
    else
        m_pInner->update(exp2f(-10 * u) * wave * 0.5f + 1);
}

CCActionInterval* CCEaseElasticInOut::reverse() {
    return createEase<CCEaseElasticInOut>(m_pInner->reverse(), &CCEaseElastic::setPeriod, m_fPeriod);
}

// ---- Bounce eases ----

float CCEaseBounce::bounceTime(float t) {
    // The bounds are compared in double precision, the curve is float.
    if (t < 1 / 2.75)
        return 7.5625f * t * t;
    // Four arcs of one curvature: the first rises from 0 to 1 at t = 1/2.75; the next three dip to
    // 0.75, 0.9375 and 0.984375 and each returns to 1, so bounces shrink. Example t = 1: 7.5625 ·
    // (0.125/2.75)² + 0.984375 = 1.
    if (t < 2 / 2.75) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* action) {
    return createEase<CCEaseBounceIn>(action);
}

CCObject* CCEaseBounceIn::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBounceIn::update(float t) {
    // Bounce-out mirrored in both time and value, so the bounces come at the start.
    m_pInner->update(1 - bounceTime(1 - t));
}

CCActionInterval* CCEaseBounceIn::reverse() {
    return easeOfReverse<CCEaseBounceOut>(m_pInner.get());
}

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* action) {
    return createEase<CCEaseBounceOut>(action);
}

CCObject* CCEaseBounceOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBounceOut::update(float t) {
    m_pInner->update(bounceTime(t));
}

CCActionInterval* CCEaseBounceOut::reverse() {
    return easeOfReverse<CCEaseBounceIn>(m_pInner.get());
}

CCEaseBounceInOut* CCEaseBounceInOut::create(CCActionInterval* action) {
    return createEase<CCEaseBounceInOut>(action);
}

CCObject* CCEaseBounceInOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBounceInOut::update(float t) {
    // Each half runs a whole bounce curve in half the time: t = 0.25 gives (1 − bounceTime(0.5)) ·
    // 0.5 ≈ (1 − 0.766) · 0.5 ≈ 0.117.
    if (t < 0.5f)
        m_pInner->update((1 - bounceTime(1 - t * 2)) * 0.5f);
    else
        m_pInner->update(bounceTime(t * 2 - 1) * 0.5f + 0.5f);
}

CCActionInterval* CCEaseBounceInOut::reverse() {
    // The in-out bounce is its own mirror, so the reverse keeps the kind.
    return easeOfReverse<CCEaseBounceInOut>(m_pInner.get());
}

// ---- Back eases ----

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* action) {
    return createEase<CCEaseBackIn>(action);
}

CCObject* CCEaseBackIn::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBackIn::update(float t) {
    // Dips below zero before rising: t = 0.5 gives 0.25 · (2.70158 · 0.5 − 1.70158) ≈ −0.088; t =
    // 1 gives 1.
    m_pInner->update(t * t * ((kBackOvershoot + 1) * t - kBackOvershoot));
}

CCActionInterval* CCEaseBackIn::reverse() {
    return easeOfReverse<CCEaseBackOut>(m_pInner.get());
}

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* action) {
    return createEase<CCEaseBackOut>(action);
}

CCObject* CCEaseBackOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBackOut::update(float t) {
    const float u = t - 1;
    // Mirror of back-in, overshooting past 1 before settling: t = 0.5 gives u = −0.5 and about
    // 1.088.
    m_pInner->update(u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1);
}

CCActionInterval* CCEaseBackOut::reverse() {
    return easeOfReverse<CCEaseBackIn>(m_pInner.get());
}

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* action) {
    return createEase<CCEaseBackInOut>(action);
}

CCObject* CCEaseBackInOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone);
}

void CCEaseBackInOut::update(float t) {
    // Uses the larger overshoot; the halves meet at 0.5: u = 1 gives (3.5949 − 2.5949) / 2 = 0.5,
    // and v = −1 in the other branch gives the same.
    const float u = t * 2;
    if (u < 1) {
        m_pInner->update(u * u * ((kBackInOutOvershoot + 1) * u - kBackInOutOvershoot) / 2);
    } else {
        const float v = u - 2;
        m_pInner->update(v * v * ((kBackInOutOvershoot + 1) * v + kBackInOutOvershoot) / 2 + 1);
    }
}

CCActionInterval* CCEaseBackInOut::reverse() {
    return easeOfReverse<CCEaseBackInOut>(m_pInner.get());
}

} // namespace cc
