/*
 * Builds item effects by kind and copies them. create picks the subclass for kinds 1 to 4, stores
 * duration and ratio, then autoreleases; copyObject gives a base-class copy that is not
 * autoreleased.
 */
#include "Battle/BaseItemEffect.h"

BaseItemEffect* BaseItemEffect::create(int kind, float duration, float ratio)
{
    BaseItemEffect* effect;
    switch (kind) {
    case kKindHealth:
        effect = new HealthItemEffect();
        break;
    case kKindAttack:
        effect = new AttackItemEffect();
        break;
    case kKindDefense:
        effect = new DefenseItemEffect();
        break;
    case kKindSpeed:
        effect = new SpeedItemEffect();
        break;
    default:
        effect = new BaseItemEffect();
        // Only the base class needs the kind set here, because each subclass sets its own in its
        // constructor: kind 7, for example, gives a base effect with m_Kind 7.
        effect->m_Kind = kind;
        break;
    }
    effect->m_Duration = duration;
    effect->m_Ratio = ratio;
    effect->autorelease();
    return effect;
}

BaseItemEffect* BaseItemEffect::copyObject()
{
    BaseItemEffect* copy = new BaseItemEffect();
    copy->m_Elapsed = m_Elapsed;
    copy->m_Duration = m_Duration;
    copy->m_Kind = m_Kind;
    copy->m_Ratio = m_Ratio;
    copy->m_Applied = m_Applied;
    return copy;
}
