/*
 * Implements a projectile's life: it flies along its velocity until the distance flown reaches its
 * range, then plays one hit effect. The effect's completion callback clears the playing flag, and
 * isInvalid then reports the bullet done. The effect is a child node kept in m_Effect, and
 * replacing or destroying it first clears its callback.
 */
#include "Battle/Bullet.h"

#include <cmath>

#include "Battle/SkillDamage.h"
#include "Battle/SkillEffect.h"
#include "Helper/QuvUtils.h"
#include "support/CCPointExtension.h"

using namespace cc;

Bullet* Bullet::create()
{
    Bullet* bullet = new Bullet();
    if (!bullet->init()) {
        delete bullet;
        return nullptr;
    }
    bullet->autorelease();
    return bullet;
}

Bullet* Bullet::createBomb()
{
    Bullet* bomb = create();
    if (!bomb)
        return nullptr;
    bomb->m_BulletType = kBulletBomb;
    bomb->setBulletEffect(SkillEffect::create(12, 0));
    return bomb;
}

Bullet::~Bullet()
{
    if (m_Effect) {
        // The callback is cleared first so that the effect cannot call back into a bullet being
        // destroyed.
        m_Effect->setAnimationCompletedCallback(nullptr, nullptr);
        m_Effect->releaseAllEffect();
    }
}

bool Bullet::init()
{
    if (!CCNode::init())
        return false;
    m_Speed = 0.0f;
    m_Velocity = CCPoint(0, 0);
    return true;
}

void Bullet::setBulletEffect(SkillEffect* effect)
{
    if (effect == m_Effect.get())
        return;
    if (m_Effect) {
        m_Effect->setAnimationCompletedCallback(nullptr, nullptr);
        m_Effect->releaseAllEffect();
        removeChild(m_Effect.get(), true);
    }
    m_Effect.reset(effect);
    if (effect)
        addChild(effect);
}

void Bullet::setDirectionVelocity(const CCPoint& direction)
{
    const float length = ccpLength(direction);
    // The negated test also catches NaN, and isfinite rejects infinities. Setting the range to the
    // distance already flown stops update and makes isInvalid true once no hit is playing.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        m_Velocity = CCPoint(0, 0);
        m_Range = m_Flown;
        return;
    }
    // Negates the signed angle from straight up and converts it to degrees: a direction of (1,0)
    // gives 90.
    setRotation(-ccpAngleSigned(CCPoint(0, 1), direction) * 57.29577951308232f);
    // Dividing the speed by the length keeps the speed whatever the direction's length: (3,4) at
    // speed 100 gives a velocity of (60,80).
    m_Velocity = direction * (m_Speed / length);
}

void Bullet::update(float dt)
{
    if (m_Invalidated || m_Flown >= m_Range)
        return;
    setPosition(getPosition() + m_Velocity * dt);
    // The distance counts by speed and dt, not by the length of the velocity step.
    m_Flown += dt * m_Speed;
    if (m_Flown >= m_Range)
        playHitEffect();
}

void Bullet::playHitEffect()
{
    if (m_HitPlaying)
        return;
    m_HitPlaying = true;
    if (!m_Effect) {
        m_HitPlaying = false;
        return;
    }
    m_Effect->setAnimationCompletedCallback(this, callfunc_selector(Bullet::bulletAnimationDidFinished));
    BulletEffect* bang = m_BulletType == kBulletBomb ? dynamic_cast<BulletEffect*>(m_Effect.get()) : nullptr;
    if (bang)
        bang->playBigBang();
    else
        m_Effect->playEffect();
}

float Bullet::getDamageRange() const { return m_DamageRange * QuvUtils::getResolutionScale(); }

SkillDamage* Bullet::createDamage()
{
    SkillDamage* record = SkillDamage::create();
    record->m_EffectId = m_EffectId;
    record->m_Amount = m_Amount;
    record->m_Delay = 0.0f;
    record->m_Ratio = m_Ratio;
    record->m_Bomb = m_BulletType == kBulletBomb;
    return record;
}
