#pragma once

#include "cocoa/CCObject.h"

// A timed buff a pick-up gives the player's team: 1 health, 2 attack, 3 defence,
// 4 speed. The team applies, times and ends it.
class BaseItemEffect : public cc::CCObject {
public:
    enum Kind { kKindHealth = 1, kKindAttack = 2, kKindDefense = 3, kKindSpeed = 4 };

    // An autoreleased effect of the kind's class (of this class for any other kind).
    static BaseItemEffect* create(int kind, float duration, float ratio);
    // A new effect of the base class with the same five values, owned by the caller.
    virtual BaseItemEffect* copyObject();

    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    int m_Kind = 0;
    float m_Ratio = 0.0f;
    bool m_Applied = false;
};

class HealthItemEffect : public BaseItemEffect {
public:
    HealthItemEffect() { m_Kind = kKindHealth; }
};

class AttackItemEffect : public BaseItemEffect {
public:
    AttackItemEffect() { m_Kind = kKindAttack; }
};

class DefenseItemEffect : public BaseItemEffect {
public:
    DefenseItemEffect() { m_Kind = kKindDefense; }
};

class SpeedItemEffect : public BaseItemEffect {
public:
    SpeedItemEffect() { m_Kind = kKindSpeed; }
};
