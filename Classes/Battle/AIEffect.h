#pragma once

#include "cocoa/CCObject.h"

// The AI step in force on an enemy unit: its bonuses and how long it lasts.
class AIEffect : public cc::CCObject {
public:
    static AIEffect* create();

    // Counts the time until the step's duration is reached; nothing once finished.
    void update(float dt) override;

    float m_AddSpeed = 0.0f;
    float m_AddAttack = 0.0f;
    float m_AddDefense = 0.0f;
    float m_ReduceSkillCD = 0.0f;
    float m_Elapsed = 0.0f;
    float m_LastTime = 0.0f;
    int m_Kind = 0;
    bool m_Finished = true;
};
