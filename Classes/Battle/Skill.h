#pragma once

#include <string>

#include "Battle/GameObject.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Data/SkillAttribute.h"

class Bullet;
class Character;
class SkillDamage;
class SkillEffect;

// One attack of a unit, chosen by its skill id (its kind) and the row of "skill.lua"
// under that id: when it is ready, what is in its reach, which targets it gathered.
// Acting, it attaches damage records to its targets, fires projectiles, lays a flame
// trap or plays its visual, and cools down.
class Skill : public GameObject {
public:
    // The skill with its record, or without one when the record cannot be loaded.
    static Skill* create(unsigned int skillId);
    Skill();
    ~Skill() override;

    bool init() override;
    // False, keeping no record and no visual, when "skill.lua" has no usable row for
    // the id.
    bool loadAttribute(unsigned int skillId);
    std::string getClassName() override { return "Skill"; }
    void update(float dt) override;

    SkillAttribute* getSkillAttribute() const { return static_cast<SkillAttribute*>(getAttribute()); }
    unsigned int getKind() const { return m_Kind; }
    int getAttackType() const;
    void setOwnerType(CharacterAttribute::CharacterType type) { m_OwnerType = type; }

    bool canPerform() const { return m_ColdTimeLeft <= 0.0f; }
    bool isPassiveSkill() const { return m_Kind == 22 || m_Kind == 25; }
    bool isTargetInRange(float distance, float angle) const;
    bool isTargetInDistanceRange(float distance) const;
    bool canPerformAtTarget(float distance, float angle) const;
    void addTarget(cc::CCObject* target, float distance);
    bool hasTarget() const;
    cc::CCArray* getTargets() const { return m_Targets.get(); }
    // Lets go of the gathered targets (a unit can be its own skill's target).
    void clearTargets();
    // Acting on the gathered targets; whether this call acted is isPerformed().
    void perform(const cc::CCPoint& origin, const cc::CCPoint& direction, int attack, cc::CCObject* owner,
                 float lifeSteal);
    bool isPerformed() const { return m_Performed; }
    bool isPerforming() const { return m_Performing; }
    // The record for one target: its class, amount, ratio, delay and status values by
    // the kind and the script row.
    SkillDamage* createDamage(int attack, bool isPrimary, float primaryDistance);
    // A projectile with the skill's picture, flying at 300 x scale.
    Bullet* createBullet(int attack);
    // The visual's completion callback: idle again, the node hidden.
    void skillAnimationDidFinished();
    SkillEffect* getEffect() const { return m_Effect.get(); }
    cc::CCObject* getPrimaryTarget() const { return m_PrimaryTarget.get(); }
    float getPrimaryDistance() const { return m_PrimaryDistance; }
    float getColdTime() const { return m_ColdTime; }

    void adjustDirection(const cc::CCPoint& direction);
    void adjustDirection(int direction);
    // Cuts the cooldown still to run by the share `cut`; the battle record notes it.
    void setColdTime(Character* owner, float cut);
    void resetColdTime() { m_ColdTimeLeft = m_ColdTime; }
    void setColdTimeLeft(float seconds) { m_ColdTimeLeft = seconds; }
    float getColdTimeLeft() const { return m_ColdTimeLeft; }

private:
    // Area skills with a primary target keep the targets around it only.
    void filterTargets();
    // Life steal of a unit whose special skill is passive kind 22: a share of the
    // damage dealt heals it, at most its missing health.
    void stealLife(Character* owner, Character* target, int attack, float lifeSteal);
    void layFlameTrap(Character* owner);
    // Fires the projectiles of the projectile kinds; false for the other kinds.
    bool fireProjectiles(int attack, float distance, const cc::CCPoint& direction);
    void addBullet(Bullet* bullet);

    unsigned int m_Kind = 0;
    CharacterAttribute::CharacterType m_OwnerType = CharacterAttribute::kCharacterEnemy;
    bool m_Performed = false;
    cc::CCRefPtr<SkillEffect> m_Effect;
    cc::CCRefPtr<cc::CCArray> m_Targets;
    cc::CCRefPtr<cc::CCObject> m_PrimaryTarget;
    float m_PrimaryDistance = 0.0f;
    float m_ColdTime = 0.0f;
    float m_ColdTimeLeft = 0.0f;
    float m_ElapsedTime = 0.0f;
    bool m_Performing = false;
};
