/*
 * Creates autoreleased AI steps and counts each one's elapsed time until it reaches the step's
 * duration.
 */
#include "Battle/AIEffect.h"

AIEffect* AIEffect::create()
{
    AIEffect* effect = new AIEffect();
    effect->autorelease();
    return effect;
}

void AIEffect::update(float dt)
{
    if (m_Finished)
        return;
    m_Elapsed += dt;
    if (m_Elapsed >= m_LastTime)
        m_Finished = true;
}
