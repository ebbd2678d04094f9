/*
 * Derives a unit's battle values from its model's level curve, its quality star, the account's
 * group bonuses (only while fighting), additions, worn equipment, hard mode and AI buffs. Defaults
 * are kept as floats, and current values are unsigned results of saturatingCast. Each setter
 * stores its input and recomputes only the value it affects, while updateAllValue recomputes all
 * three and tells the game data context when any of them changed. Tables are read through the
 * ResourceManage singleton and IGameDataContext::current(). The two sort predicates give the order
 * used to rank heroes.
 */
#include "Data/CharacterAttribute.h"

#include <functional>

#include "Data/IGameDataContext.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/ScriptConfig.h"
#include "Helper/SaturatingCast.h"
#include "host/Log.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

ObjParseEngine* tables()
{
    return ResourceManage::sharedResourceMange()->getObjParseEngine();
}

GroupBonuses groups()
{
    return IGameDataContext::current().groupBonuses();
}

const ScriptConfig& design()
{
    return IGameDataContext::current().scriptConfig();
}

// The hard-mode factor: "Hard_Battle_Ability" percent.
float hardModeFactor()
{
    return static_cast<float>(design().m_SysConfig.Hard_Battle_Ability) / 100.0f;
}

// Only the health limit is scaled by kind: a strong enemy's is ten times its curve value, an
// elite's five, a soldier's three, and every other kind's is unchanged.
float healthFactor(CharacterAttribute::CharacterType type)
{
    switch (type) {
    case CharacterAttribute::kCharacterStrongEnemy:
        return 10.0f;
    case CharacterAttribute::kCharacterEliteEnemy:
        return 5.0f;
    case CharacterAttribute::kCharacterSoldier:
        return 3.0f;
    default:
        return 1.0f;
    }
}

float toFloat(unsigned int value)
{
    return static_cast<float>(value);
}

} // namespace

void CharacterQuality::updateQuality(unsigned int type, unsigned int level)
{
    // The type is cast without a range check; the bonus depends on the star level alone.
    m_QualityType = static_cast<QualityType>(type);
    m_QualityLevel = level;
    m_AddPercent = design().getHeroAbailityAddPercent(static_cast<int>(level));
}

// The slot set is hosted by this unit. A level of 0 becomes 1 for both the previous and the
// current level.
CharacterAttribute::CharacterAttribute(CharacterType type, unsigned int modelId, unsigned int level)
    : ObjectAttribute(modelId),
      m_EquipSlot(this),
      m_CharacterType(type),
      m_PreviousLevel(level > 0 ? level : 1),
      m_Level(level > 0 ? level : 1)
{
}

CharacterAttribute::CharacterAttribute(const CharacterAttribute& other)
    : ObjectAttribute(other),
      m_UID(other.m_UID),
      m_EquipSlot(other.m_EquipSlot),
      m_Profession(other.m_Profession),
      m_CharacterType(other.m_CharacterType),
      m_SkillID(other.m_SkillID),
      m_SecondSkillID(other.m_SecondSkillID),
      m_TextureID(other.m_TextureID),
      m_Description(other.m_Description),
      m_DataModelID(other.m_DataModelID),
      m_PreviousLevel(other.m_PreviousLevel),
      m_Level(other.m_Level),
      m_DefaultQuality(other.m_DefaultQuality),
      m_DefaultHealth(other.m_DefaultHealth),
      m_DefaultAttack(other.m_DefaultAttack),
      m_DefaultDefense(other.m_DefaultDefense),
      m_CurrentHealth(other.m_CurrentHealth),
      m_Exp(other.m_Exp),
      m_AdditionAttack(other.m_AdditionAttack),
      m_AdditionDefense(other.m_AdditionDefense),
      m_AdditionHealthLimit(other.m_AdditionHealthLimit),
      m_AdditionSkillReduceDefense(other.m_AdditionSkillReduceDefense),
      m_HardMode(other.m_HardMode),
      m_StashedEXPRation(other.m_StashedEXPRation),
      m_AIAttackBuff(other.m_AIAttackBuff),
      m_AIDefenseBuff(other.m_AIDefenseBuff),
      m_CurrentAttack(other.m_CurrentAttack),
      m_CurrentDefense(other.m_CurrentDefense),
      m_CurrentHealthLimit(other.m_CurrentHealthLimit),
      m_Quality(other.m_Quality),
      m_Fighting(other.m_Fighting)
{
    // Without this, the copy's slot set would still name the source as its host.
    m_EquipSlot.setHostHero(this);
}

CharacterAttribute::~CharacterAttribute() {}

bool CharacterAttribute::loadFromObjFile(ObjParseEngine* engine)
{
    const NpcBase* model = engine ? engine->getNpcBaseByID(m_ID) : nullptr;
    if (!model) {
        CCLog("get npcbase object failed,id: %d", static_cast<int>(m_ID));
        return false;
    }
    m_Name = model->name;
    m_SkillID = model->skillId;
    m_DefaultQuality = model->defaultQuality;
    m_Description = model->description;
    m_Profession = model->profession;
    m_SecondSkillID = model->secondSkillId;
    m_TextureID = model->textureId;
    m_DataModelID = model->dataModelId;
    // The quality is set, with no star, before the level data so that the recompute there includes
    // the star bonus; health then starts full.
    m_Quality.updateQuality(m_DefaultQuality, 0);
    updateCharacterLevelData(m_Level);
    m_CurrentHealth = getCurrentHealthLimit();
    return true;
}

// Sets the current values straight from the curve's base, with no growth, quality or bonuses, and
// leaves the defaults alone. It stops early, keeping what it has filled, when the model or the
// curve is missing.
void CharacterAttribute::initAllAttribute()
{
    const NpcBase* model = ResourceManage::sharedResourceMange()->getNPCBaseDataForModel(m_ID);
    if (!model)
        return;
    m_Name = model->name;
    m_Description = model->description;
    m_SkillID = model->skillId;
    m_SecondSkillID = model->secondSkillId;
    const DataModel* curve = tables()->getDataModelByID(model->dataModelId);
    if (!curve)
        return;
    m_CurrentAttack = curve->attack;
    m_CurrentDefense = curve->defence;
    m_CurrentHealthLimit = curve->health;
}

unsigned int CharacterAttribute::getExperienceUp()
{
    return tables()->getExperienceByLevel(m_Level);
}

bool CharacterAttribute::isBetterThanAnother(CharacterAttribute* other)
{
    // A null other counts as worse, and a unit is never better than itself. Otherwise the ranking
    // is by quality type, then star, then level, then experience.
    if (!other)
        return true;
    if (other == this)
        return false;
    if (m_Quality.m_QualityType != other->m_Quality.m_QualityType)
        return m_Quality.m_QualityType > other->m_Quality.m_QualityType;
    if (m_Quality.m_QualityLevel != other->m_Quality.m_QualityLevel)
        return m_Quality.m_QualityLevel > other->m_Quality.m_QualityLevel;
    if (m_Level != other->m_Level)
        return m_Level > other->m_Level;
    return m_Exp > other->m_Exp;
}

void CharacterAttribute::setDefaultAttack(unsigned int value)
{
    m_DefaultAttack = toFloat(value);
    updateAttackValue();
}

void CharacterAttribute::setDefaultDefense(unsigned int value)
{
    m_DefaultDefense = toFloat(value);
    updateDefenceValue();
}

void CharacterAttribute::setAdditionAttack(unsigned int value)
{
    m_AdditionAttack = value;
    updateAttackValue();
}

void CharacterAttribute::setAdditionDefense(unsigned int value)
{
    m_AdditionDefense = value;
    updateDefenceValue();
}

void CharacterAttribute::setAdditionHealthLimit(unsigned int value)
{
    m_AdditionHealthLimit = value;
    updateHealthLimitValue();
}

void CharacterAttribute::setAdditionSkillReduceDefense(unsigned int value)
{
    m_AdditionSkillReduceDefense = value;
    updateDefenceValue();
}

void CharacterAttribute::updateCharacterLevelData(unsigned int level)
{
    // Levels start at 1; below that the curve would run backwards.
    if (level == 0)
        level = 1;
    m_PreviousLevel = m_Level;
    m_Level = level;
    // Without a curve the old defaults stay, but the values are still recomputed.
    if (const DataModel* curve = tables()->getDataModelByID(m_DataModelID)) {
        // Growth is in hundredths per level: base attack 100 with growth 250 at level 5 gives 100
        // + 4 × 2.5 = 110.
        const float n = toFloat(level - 1);
        m_DefaultHealth = toFloat(curve->health) + n * (toFloat(curve->healthGrowth) / 100.0f);
        m_DefaultAttack = toFloat(curve->attack) + n * (toFloat(curve->attackGrowth) / 100.0f);
        m_DefaultDefense = toFloat(curve->defence) + n * (toFloat(curve->defenceGrowth) / 100.0f);
    }
    updateAllValue();
    printBasicAttributes();
}

void CharacterAttribute::updateAttackValue()
{
    const GroupBonuses g = groups();
    // The order is default × (1 + star), × (1 + group percent) when fighting, + addition +
    // equipment, × hard factor, + the flat group bonus when fighting, × (1 + AI buff). For
    // example, 100 with a 0.1 star and a 0.2 group percent gives 132, then 142 with an addition of
    // 10, then 147 with a flat group bonus of 5.
    float a = m_DefaultAttack * (m_Quality.m_AddPercent + 1.0f);
    if (m_Fighting)
        a = a * (g.attackPercent + 1.0f);
    a = (a + toFloat(m_AdditionAttack)) + toFloat(m_EquipSlot.m_AttackAddition);
    if (m_HardMode)
        a = a * hardModeFactor();
    if (m_Fighting)
        a = a + toFloat(g.attack);
    m_CurrentAttack = saturatingCast<unsigned int>(a * (m_AIAttackBuff + 1.0f));
}

void CharacterAttribute::updateDefenceValue()
{
    const GroupBonuses g = groups();
    float d = m_DefaultDefense * (m_Quality.m_AddPercent + 1.0f);
    if (m_Fighting)
        d = d * (g.defensePercent + 1.0f);
    // The skill reduction is taken off before the equipment is added.
    d = ((d + toFloat(m_AdditionDefense)) - toFloat(m_AdditionSkillReduceDefense)) + toFloat(m_EquipSlot.m_DefenseAddition);
    if (m_HardMode)
        d = d * hardModeFactor();
    if (m_Fighting)
        d = d + toFloat(g.defense);
    m_CurrentDefense = saturatingCast<unsigned int>(d * (m_AIDefenseBuff + 1.0f));
}

void CharacterAttribute::updateHealthLimitValue()
{
    const GroupBonuses g = groups();
    // Unlike attack, health takes its type factor first and applies the group percent after the
    // additions and equipment. A soldier at 200 becomes 600, then 660 with a 0.1 star, then 700
    // with an addition of 40.
    float h = m_DefaultHealth * healthFactor(m_CharacterType);
    h = h * (m_Quality.m_AddPercent + 1.0f);
    h = toFloat(m_AdditionHealthLimit) + h;
    h = toFloat(m_EquipSlot.m_HealthAddition) + h;
    if (m_Fighting)
        h = h * (g.lifePercent + 1.0f);
    if (m_HardMode)
        h = h * hardModeFactor();
    if (m_Fighting)
        h = h + toFloat(g.life);
    m_CurrentHealthLimit = saturatingCast<unsigned int>(h);
}

void CharacterAttribute::updateAllValue()
{
    const unsigned int attack = m_CurrentAttack;
    const unsigned int defence = m_CurrentDefense;
    const unsigned int health = m_CurrentHealthLimit;
    updateAttackValue();
    updateDefenceValue();
    updateHealthLimitValue();
    // Listeners hear only of a real change to one of the three values.
    if (attack != m_CurrentAttack || defence != m_CurrentDefense || health != m_CurrentHealthLimit)
        IGameDataContext::current().heroValueDidChange(this);
}

void CharacterAttribute::printBasicAttributes()
{
    // A trace of every unit made (an account's thousand heroes, a battle's waves): written
    // only at the debug level, never formatted below it.
    if (host::Log::level() != host::Log::Level::Debug)
        return;
    CCLog("*** Character Attributes BEGIN ***");
    CCLog("CharacterAttributes:");
    CCLog("CharacterID:%d, DataModelID:%d, Level:%d", static_cast<int>(m_ID), static_cast<int>(m_DataModelID),
          static_cast<int>(m_Level));
    CCLog("Default Health:%f", m_DefaultHealth);
    CCLog("Default Attack:%f", m_DefaultAttack);
    CCLog("Default Defence:%f", m_DefaultDefense);
    CCLog("*** Character Attributes END ***");
}

void CharacterAttribute::updateGroupBuff(float attack, float defence, float health)
{
    // These compound: calling twice with 0.1 multiplies by 1.21.
    m_DefaultAttack *= attack + 1.0f;
    m_DefaultDefense *= defence + 1.0f;
    m_DefaultHealth *= health + 1.0f;
    updateAllValue();
}

void CharacterAttribute::updateQuality(unsigned int type, unsigned int level)
{
    m_Quality.updateQuality(type, level);
    updateAllValue();
}

void CharacterAttribute::setFightState(bool fighting)
{
    m_Fighting = fighting;
    updateAllValue();
}

void CharacterAttribute::setHardMode(bool hard)
{
    m_HardMode = hard;
    updateAllValue();
    // Refilled after the recompute, so the health matches the new limit.
    m_CurrentHealth = getCurrentHealthLimit();
}

void CharacterAttribute::stashCurrentEXPRation()
{
    // A level without a row needs nothing more: count it as full.
    const unsigned int needed = getExperienceUp();
    // For example, 50 experience out of 200 needed stashes 0.25.
    m_StashedEXPRation = needed == 0 ? 1.0f : toFloat(m_Exp) / toFloat(needed);
}

bool CharacterAttribute::sholdConsumeForUpgrade() const
{
    return !m_Fighting && m_Level <= 1 && m_Quality.m_QualityLevel == 0;
}

bool CharacterAttribute::compCharacter(CharacterAttribute* a, CharacterAttribute* b)
{
    // A strict ordering for sorting. Units of the same model fall back to experience, then to
    // current values, then to the address, so two distinct objects never tie. Different models
    // compare the curve bases, then take the higher model id first.
    if (a == b)
        return false;
    if (a->m_Quality.m_QualityType != b->m_Quality.m_QualityType)
        return a->m_Quality.m_QualityType > b->m_Quality.m_QualityType;
    if (a->m_Quality.m_QualityLevel != b->m_Quality.m_QualityLevel)
        return a->m_Quality.m_QualityLevel > b->m_Quality.m_QualityLevel;
    if (a->m_Level != b->m_Level)
        return a->m_Level > b->m_Level;
    if (a->m_ID == b->m_ID) {
        if (a->m_Exp != b->m_Exp)
            return a->m_Exp > b->m_Exp;
        if (a->m_CurrentAttack != b->m_CurrentAttack)
            return a->m_CurrentAttack > b->m_CurrentAttack;
        if (a->m_CurrentDefense != b->m_CurrentDefense)
            return a->m_CurrentDefense > b->m_CurrentDefense;
        if (a->m_CurrentHealthLimit != b->m_CurrentHealthLimit)
            return a->m_CurrentHealthLimit > b->m_CurrentHealthLimit;
        return std::greater<const CharacterAttribute*>()(a, b);
    }
    const DataModel* curveA = tables()->getDataModelByID(a->m_DataModelID);
    const DataModel* curveB = tables()->getDataModelByID(b->m_DataModelID);
    // A missing curve counts as all zeros.
    const DataModel none = {};
    if (!curveA)
        curveA = &none;
    if (!curveB)
        curveB = &none;
    if (curveA->attack != curveB->attack)
        return curveA->attack > curveB->attack;
    if (curveA->defence != curveB->defence)
        return curveA->defence > curveB->defence;
    if (curveA->health != curveB->health)
        return curveA->health > curveB->health;
    return a->m_ID > b->m_ID;
}

bool CharacterAttribute::compCharacterReverse(CharacterAttribute* a, CharacterAttribute* b)
{
    // The arguments are swapped, so the order is exactly reversed, ties included.
    return compCharacter(b, a);
}
