/*
 * Gives each damage record its clock and its copy. update runs the delay and the status time
 * toward zero, activate spends one hit and restarts both timers, and copyDamage clones a record
 * into the subclass named by its kind, so the fields of that subclass come along.
 */
#include "Battle/SkillDamage.h"

namespace {

// The cast is sound only when the kind matches the class, which copyDamage's switch keeps; the
// copy constructor of Record then copies the subclass fields too.
template <class Record>
SkillDamage* autoreleasedCopy(const SkillDamage& record)
{
    Record* copy = new Record(static_cast<const Record&>(record));
    copy->autorelease();
    return copy;
}

// Positive values drop by dt but stop at 0, and values already at or below 0 stay as they are. For
// example, 0.3 with dt 0.5 gives 0, and -1 stays -1.
float countDown(float value, float dt) { return value > 0.0f ? (value - dt > 0.0f ? value - dt : 0.0f) : value; }

} // namespace

SkillDamage* SkillDamage::create()
{
    SkillDamage* record = new SkillDamage();
    record->autorelease();
    return record;
}

SkillDamage::SkillDamage() {}

SkillDamage::SkillDamage(Kind kind, const char* tag) : m_Tag(tag), m_Kind(kind) {}

void SkillDamage::update(float dt)
{
    m_Delay = countDown(m_Delay, dt);
    m_StatusTime = countDown(m_StatusTime, dt);
}

bool SkillDamage::isActivated() { return m_Delay <= 0.0f && m_StatusTime <= 0.0f; }

void SkillDamage::activate()
{
    // With no hits left nothing changes, so the timers are not restarted.
    if (m_Repeats < 1)
        return;
    m_Repeats -= 1;
    // With interval 1 and duration 2, the delay becomes 1 and the status time 2; the base
    // isActivated needs both at 0, so the next hit is due 2 seconds later.
    m_Delay = m_Interval;
    m_Activations += 1;
    m_StatusTime = m_Duration;
}

SkillDamage* SkillDamage::copyDamage() const
{
    switch (m_Kind) {
    case kIceArrow:
        return autoreleasedCopy<IceArrowSkillDamage>(*this);
    case kTwine:
        return autoreleasedCopy<TwineSkillDamage>(*this);
    case kFireArrow:
        return autoreleasedCopy<FireArrowSkillDamage>(*this);
    case kLightningStrike:
        return autoreleasedCopy<LightningStrikeSkillDamage>(*this);
    case kAddSpeed:
        return autoreleasedCopy<AddSpeedSkillDamage>(*this);
    case kPilizhan:
        return autoreleasedCopy<PilizhanSkillDamage>(*this);
    case kCuiduFeidao:
        return autoreleasedCopy<CuiduFeidaoSkillDamage>(*this);
    case kPlain:
        break;
    }
    // kPlain falls through to a copy of the base class.
    return autoreleasedCopy<SkillDamage>(*this);
}

void AddSpeedSkillDamage::update(float dt)
{
    SkillDamage::update(dt);
    // Unlike the other timers this one is not clamped, so it keeps going below 0.
    if (m_StartDelay > 0.0f)
        m_StartDelay -= dt;
}
