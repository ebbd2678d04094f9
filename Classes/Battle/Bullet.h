#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"

class SkillDamage;
class SkillEffect;

// A projectile on the battle field: flies in a straight line for its range, then plays
// its effect as its hit. The field applies its hit rules each frame by its type.
class Bullet : public cc::CCNode {
public:
    // 0: the skill already attached its damage (it only flies and shows its hit);
    // 1 spread and 2 burst shots strike the player's team; 3 a bomb strikes enemies.
    enum BulletType { kBulletPlain = 0, kBulletSpread = 1, kBulletBurst = 2, kBulletBomb = 3 };

    static Bullet* create();
    // A bomb (range 0: it strikes in its first step on the field) with the bullet effect.
    static Bullet* createBomb();
    ~Bullet() override;

    bool init() override;
    // Moves along its velocity until it has flown its range, then plays its hit.
    void update(float dt) override;
    // A plain damage record with the shot's amount, ratio and effect id; a bomb's
    // strikes for a share of the health limit.
    virtual SkillDamage* createDamage();

    // Retains the effect, drops the old one; the same effect again changes nothing.
    void setBulletEffect(SkillEffect* effect);
    SkillEffect* getBulletEffect() const { return m_Effect.get(); }
    // Faces the direction and flies along it at the speed already set. A direction of
    // no length (or not a number) leaves the shot without a flight: it does not move
    // and leaves the field at its next check.
    void setDirectionVelocity(const cc::CCPoint& direction);
    // Once: the effect plays as the hit (a bomb's bursts four times).
    void playHitEffect();
    void bulletAnimationDidFinished() { m_HitPlaying = false; }
    // Done: flown its range or invalidated, and no hit playing.
    bool isInvalid() const { return (m_Flown >= m_Range || m_Invalidated) && !m_HitPlaying; }
    void invalidate() { m_Invalidated = true; }
    bool isInvalidated() const { return m_Invalidated; }
    bool isHitPlaying() const { return m_HitPlaying; }
    // The burst and bomb radius, scaled.
    float getDamageRange() const;
    const cc::CCPoint& getVelocity() const { return m_Velocity; }

    float m_Range = 0.0f;
    float m_Flown = 0.0f;
    float m_Speed = 0.0f;
    int m_Attack = 0;
    int m_OwnerType = 0;
    int m_BulletType = kBulletPlain;
    int m_EffectId = 0;
    int m_Amount = 0;
    float m_Ratio = 0.0f;
    float m_DamageRange = 64.0f;

private:
    bool m_Invalidated = false;
    cc::CCPoint m_Velocity;
    cc::CCRefPtr<SkillEffect> m_Effect;
    bool m_HitPlaying = false;
};
