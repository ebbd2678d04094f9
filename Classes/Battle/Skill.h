#pragma once

#include <string>

#include "Battle/GameObject.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Data/SkillAttribute.h"

class Character;

// One attack of a unit, chosen by its skill id (its kind) and the row of "skill.lua"
// under that id: when it is ready, what is in its reach, which targets it gathered.
// The strikes, projectiles and visuals a skill makes when it acts are added with the
// skill effects; here a skill gathers targets, cools down and turns.
class Skill : public GameObject {
public:
    // The skill with its record, or without one when the record cannot be loaded.
    static Skill* create(unsigned int skillId);
    Skill();
    ~Skill() override;

    bool init() override;
    // False, keeping no record, when "skill.lua" has no usable row for the id.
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

    void adjustDirection(const cc::CCPoint& direction);
    void adjustDirection(int direction);
    // Cuts the cooldown still to run by the share `cut`; the battle record notes it.
    void setColdTime(Character* owner, float cut);
    void resetColdTime() { m_ColdTimeLeft = m_ColdTime; }
    void setColdTimeLeft(float seconds) { m_ColdTimeLeft = seconds; }
    float getColdTimeLeft() const { return m_ColdTimeLeft; }

private:
    unsigned int m_Kind = 0;
    CharacterAttribute::CharacterType m_OwnerType = CharacterAttribute::kCharacterEnemy;
    bool m_Performed = false;
    cc::CCRefPtr<cc::CCArray> m_Targets;
    cc::CCRefPtr<cc::CCObject> m_PrimaryTarget;
    float m_PrimaryDistance = 0.0f;
    float m_ColdTime = 0.0f;
    float m_ColdTimeLeft = 0.0f;
    float m_ElapsedTime = 0.0f;
    bool m_Performing = false;
};
