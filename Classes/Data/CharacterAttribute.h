#pragma once

#include <cstdint>
#include <string>

#include "Data/EquipSlot.h"
#include "Data/ObjectAttribute.h"

// A unit's quality: its type, evolution star and the fraction the star adds.
class CharacterQuality {
public:
    enum QualityType : int { kQualityDefault = 1 };

    // Stores both and takes the star's bonus from "Ability.lua".
    void updateQuality(unsigned int type, unsigned int level);

    QualityType m_QualityType = kQualityDefault;
    unsigned int m_QualityLevel = 0;
    float m_AddPercent = 0.0f;
};

// The data of one unit: its model, kind, level, quality and experience, and the values
// a battle reads, derived from the model's curve, the quality, the account's group
// bonuses (in the fight team), pick-ups, worn equipment, hard mode and AI buffs.
class CharacterAttribute : public ObjectAttribute {
public:
    enum CharacterType {
        kCharacterEnemy = 1,          // wave enemy, arena opponent's hero, display card
        kCharacterStrongEnemy = 2,    // level-script type 2
        kCharacterEliteEnemy = 3,     // level-script type 3
        kCharacterHero = 4,           // the player's own hero
        kCharacterSoldier = 5,        // summoned into the player's line
        kCharacterObstacle = 6,
        kCharacterOtherPlayer = 7,    // another player's hero
    };

    // A level of 0 is taken as 1.
    CharacterAttribute(CharacterType type, unsigned int modelId, unsigned int level);
    // A copy of every value whose slot set is hosted by the copy and wears nothing.
    CharacterAttribute(const CharacterAttribute& other);
    CharacterAttribute& operator=(const CharacterAttribute&) = delete;
    ~CharacterAttribute() override;

    std::string getClassName() override { return "CharacterAttribute"; }
    bool loadFromLuaEngine(LuaEngine*) override { return true; }
    // Fills the unit from its model; false, with a log line, when the model is unknown.
    bool loadFromObjFile(ObjParseEngine* engine) override;
    // Preview of a model not owned: names, skills and the level-1 values.
    virtual void initAllAttribute();
    virtual unsigned int getCurrentHealthLimit() { return m_CurrentHealthLimit; }
    virtual unsigned int getCurrentAttack() { return m_CurrentAttack; }
    virtual unsigned int getCurrentDefense() { return m_CurrentDefense; }
    // Experience this level needs; 0 without a row.
    virtual unsigned int getExperienceUp();
    virtual bool isBetterThanAnother(CharacterAttribute* other);
    virtual void setDefaultAttack(unsigned int value);
    virtual void setDefaultDefense(unsigned int value);
    virtual void setAdditionAttack(unsigned int value);
    virtual void setAdditionDefense(unsigned int value);
    virtual void setAdditionHealthLimit(unsigned int value);
    virtual void setAdditionSkillReduceDefense(unsigned int value);
    virtual void updateCharacterLevelData(unsigned int level);
    virtual void updateAttackValue();
    virtual void updateDefenceValue();
    virtual void updateHealthLimitValue();
    virtual void updateAllValue();
    virtual void printBasicAttributes();
    // Multiplies the level values by 1 + each factor (they compound).
    virtual void updateGroupBuff(float attack, float defence, float health);
    virtual void updateQuality(unsigned int type, unsigned int level);

    void setFightState(bool fighting);
    // Switches hard mode and refills the health to the new limit.
    void setHardMode(bool hard);
    CharacterQuality::QualityType getCurrentQuality() const { return m_Quality.m_QualityType; }
    unsigned int getCurrentQualityLevel() const { return m_Quality.m_QualityLevel; }
    bool isFighting() const { return m_Fighting; }
    void setExp(unsigned int exp) { m_Exp = exp; }
    void stashCurrentEXPRation();
    bool isEXPHero() const { return m_Profession == 6; }
    // Offered as upgrade material: not fighting, level at most 1, no star.
    bool sholdConsumeForUpgrade() const;

    // Sort predicates: the strongest first; the reverse is the exact opposite order.
    static bool compCharacter(CharacterAttribute* a, CharacterAttribute* b);
    static bool compCharacterReverse(CharacterAttribute* a, CharacterAttribute* b);

    uint64_t m_UID = 0;
    EquipSlot m_EquipSlot;
    unsigned int m_Profession = 0;
    CharacterType m_CharacterType;
    unsigned int m_SkillID = 0;
    unsigned int m_SecondSkillID = 0;
    unsigned int m_TextureID = 0;
    std::string m_Description;
    unsigned int m_DataModelID = 0;
    unsigned int m_PreviousLevel;
    unsigned int m_Level;
    unsigned int m_DefaultQuality = 0;
    float m_DefaultHealth = 0.0f;
    float m_DefaultAttack = 0.0f;
    float m_DefaultDefense = 0.0f;
    unsigned int m_CurrentHealth = 0;
    unsigned int m_Exp = 0;
    unsigned int m_AdditionAttack = 0;
    unsigned int m_AdditionDefense = 0;
    unsigned int m_AdditionHealthLimit = 0;
    unsigned int m_AdditionSkillReduceDefense = 0;
    bool m_HardMode = false;
    float m_StashedEXPRation = 0.0f;
    float m_AIAttackBuff = 0.0f;
    float m_AIDefenseBuff = 0.0f;
    unsigned int m_CurrentAttack = 0;
    unsigned int m_CurrentDefense = 0;
    unsigned int m_CurrentHealthLimit = 0;
    CharacterQuality m_Quality;
    bool m_Fighting = false;
};
