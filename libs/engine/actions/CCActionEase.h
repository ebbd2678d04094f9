#pragma once

#include "actions/CCActionInterval.h"

namespace cc {

// Wraps an interval action and remaps its normalised time through a curve. The ease
// takes the inner action's duration; start, stop and update go to the inner action.
// Curves may leave 0..1 (back and elastic eases overshoot).
class CCActionEase : public CCActionInterval {
public:
    CCActionEase();

    // Null for a null action.
    static CCActionEase* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    virtual CCActionInterval* getInnerAction();

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // No remapping in the base.
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    CCRefPtr<CCActionInterval> m_pInner;
};

// An ease with a rate, the exponent of its curve.
class CCEaseRateAction : public CCActionEase {
public:
    CCEaseRateAction();

    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

protected:
    float m_fRate;
};

// t to the power rate.
class CCEaseIn : public CCEaseRateAction {
public:
    static CCEaseIn* create(CCActionInterval* action, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // An ease-in of the inner reverse with rate 1/rate.
    CCActionInterval* reverse() override;
};

// t to the power 1/rate.
class CCEaseOut : public CCEaseRateAction {
public:
    static CCEaseOut* create(CCActionInterval* action, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // An ease-out of the inner reverse with rate 1/rate.
    CCActionInterval* reverse() override;
};

// Accelerates to the middle, decelerates after it.
class CCEaseInOut : public CCEaseRateAction {
public:
    static CCEaseInOut* create(CCActionInterval* action, float rate);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseSineIn : public CCActionEase {
public:
    static CCEaseSineIn* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseSineOut : public CCActionEase {
public:
    static CCEaseSineOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// An ease that oscillates with a period (in normalised time) around its end or start.
// A period of 0 would divide by zero: the in-out ease uses 0.45 instead, the others
// 0.3, and keep it.
class CCEaseElastic : public CCActionEase {
public:
    CCEaseElastic();

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float period) { m_fPeriod = period; }

protected:
    // The period to use, replacing 0 (once, for good) by the fallback.
    float periodOr(float fallback);

    float m_fPeriod;
};

class CCEaseElasticIn : public CCEaseElastic {
public:
    static CCEaseElasticIn* create(CCActionInterval* action, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseElasticOut : public CCEaseElastic {
public:
    static CCEaseElasticOut* create(CCActionInterval* action, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseElasticInOut : public CCEaseElastic {
public:
    static CCEaseElasticInOut* create(CCActionInterval* action, float period);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// An ease that bounces like a dropped ball.
class CCEaseBounce : public CCActionEase {
public:
    static float bounceTime(float t);
};

class CCEaseBounceIn : public CCEaseBounce {
public:
    static CCEaseBounceIn* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseBounceOut : public CCEaseBounce {
public:
    static CCEaseBounceOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseBounceInOut : public CCEaseBounce {
public:
    static CCEaseBounceInOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// Pulls back before it goes (in), overshoots before it settles (out).
class CCEaseBackIn : public CCActionEase {
public:
    static CCEaseBackIn* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseBackOut : public CCActionEase {
public:
    static CCEaseBackOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseBackInOut : public CCActionEase {
public:
    static CCEaseBackInOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

} // namespace cc
