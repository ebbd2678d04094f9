/*
 * Runs a unit's skill. The skill's attributes are loaded by id from the Lua engine, and update
 * counts down the cooldown and counts up the time since the last performance. While the battle
 * scans, addTarget collects units and, for area skills, the nearest one as primary. perform then
 * trims the set, attaches a damage record to each target, lays a flame trap or fires bullets,
 * starts the cooldown and plays the effect. The effect's completion callback ends the performance
 * and hides the node, and perform empties the target set each time it hits.
 */
#include "Battle/Skill.h"

#include <cmath>

#include "Battle/BattleLog.h"
#include "Battle/BattleSprites.h"
#include "Battle/Bullet.h"
#include "Battle/Character.h"
#include "Battle/FightDataManager.h"
#include "Battle/FlameTrap.h"
#include "Battle/GameLayer.h"
#include "Battle/SkillDamage.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "Helper/SaturatingCast.h"
#include "support/CCPointExtension.h"

using namespace cc;

namespace {

const float kDegreesPerRadian = 57.29577951308232f;

// Projectiles fly at this speed (times the resolution scale) unless the kind sets one.
const float kBulletSpeed = 300.0f;

// Kinds whose performance fires a Bullet instead of playing the effect in place.
bool isProjectileKind(unsigned int kind)
{
    switch (kind) {
    case 5: case 6: case 7: case 9: case 12: case 13: case 14: case 18: case 19: case 20: case 27:
        return true;
    default:
        return false;
    }
}

// Kinds whose hit waits for the projectile to arrive.
bool hitsOnArrival(unsigned int kind)
{
    switch (kind) {
    case 5: case 6: case 7: case 9: case 12: case 13: case 18: case 19: case 20: case 23: case 26: case 27:
        return true;
    default:
        return false;
    }
}

// A zero-length or non-finite vector has no angle to face, so it is skipped.
bool hasLength(const CCPoint& v)
{
    const float length = ccpLength(v);
    return length > 0.0f && std::isfinite(length);
}

// Adds in double so the int sum cannot wrap before the cast bounds it.
int sum(int a, int b) { return saturatingCast<int>(static_cast<double>(a) + b); }

} // namespace

Skill* Skill::create(unsigned int skillId)
{
    Skill* skill = new Skill();
    if (!skill->init()) {
        delete skill;
        return nullptr;
    }
    skill->loadAttribute(skillId);
    skill->autorelease();
    return skill;
}

Skill::Skill() {}

Skill::~Skill()
{
    // Detaches the callback first so the effect holds no pointer back to this skill once it is
    // gone.
    if (m_Effect) {
        m_Effect->setAnimationCompletedCallback(nullptr, nullptr);
        m_Effect->releaseAllEffect();
    }
}

bool Skill::init()
{
    if (!GameObject::init())
        return false;
    m_Targets.reset(CCArray::create());
    return true;
}

bool Skill::loadAttribute(unsigned int skillId)
{
    m_Kind = skillId;
    SkillAttribute* record = new SkillAttribute(skillId);
    if (!record->loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine())) {
        delete record;
        setAttribute(nullptr);
        return false;
    }
    setAttribute(record);
    // A reload drops the previous effect, so effects do not pile up on the node.
    if (m_Effect)
        removeChild(m_Effect.get(), true);
    m_Effect.reset(SkillEffect::create(record->effect_id1, record->sound_id1));
    if (m_Effect) {
        m_Effect->setAnimationCompletedCallback(this, callfunc_selector(Skill::skillAnimationDidFinished));
        addChild(m_Effect.get());
    }
    return true;
}

void Skill::update(float dt)
{
    // The cooldown may run below zero; every check treats zero or less as ready.
    if (m_ColdTimeLeft > 0.0f)
        m_ColdTimeLeft -= dt;
    m_ElapsedTime += dt;
}

int Skill::getAttackType() const
{
    const SkillAttribute* record = getSkillAttribute();
    return record ? record->attack_type : 0;
}

bool Skill::isTargetInRange(float distance, float angle) const
{
    const SkillAttribute* record = getSkillAttribute();
    // Passive skills never act: they reach nothing.
    if (!record || isPassiveSkill())
        return false;
    // These kinds count every target as in range.
    if (m_Kind == 10 || m_Kind == 16 || m_Kind == 24)
        return true;
    long long reach = record->attack_range;
    // Area skills reach as far as the strike distance plus the radius of the blast around the
    // primary target.
    if (record->attack_type == 1)
        reach += record->damage_range;
    if (saturatingCast<long long>(distance) > reach)
        return false;
    const float share = static_cast<float>(record->attack_direction) / 180.0f;
    // The allowed angle is attack_direction / 180 times a quarter turn: 90 gives 0.5, which gives
    // a limit of π/4 radians.
    return static_cast<double>(angle) <= static_cast<double>(share) * 3.141592653589793 * 0.5;
}

bool Skill::isTargetInDistanceRange(float distance) const
{
    const SkillAttribute* record = getSkillAttribute();
    return record && distance <= static_cast<float>(record->attack_range);
}

bool Skill::canPerformAtTarget(float distance, float angle) const
{
    const SkillAttribute* record = getSkillAttribute();
    if (!record)
        return false;
    // An idle skill needs a finished cooldown and a target in range.
    if (!m_Performing)
        return m_ColdTimeLeft <= 0.0f && isTargetInRange(distance, angle);
    // A channel deals a further set of hits once its interval has run.
    return record->attack_type == 2 && record->damage_interval > 0.0f && m_ElapsedTime >= record->damage_interval &&
           isTargetInRange(distance, angle);
}

void Skill::addTarget(CCObject* target, float distance)
{
    // Targets are units: the skill reads their positions and attaches records to them.
    if (!dynamic_cast<Character*>(target) || !getSkillAttribute())
        return;
    // Only area skills track a primary target, and it is the nearest unit offered.
    if (getAttackType() == 1 && (!m_PrimaryTarget || distance < m_PrimaryDistance)) {
        m_PrimaryTarget.reset(target);
        m_PrimaryDistance = distance;
    }
    // A unit offered twice is kept once, though its distance can still make it primary.
    if (!m_Targets->containsObject(target))
        m_Targets->addObject(target);
}

void Skill::clearTargets()
{
    m_Targets->removeAllObjects();
    m_PrimaryTarget.reset();
    m_PrimaryDistance = 0.0f;
}

bool Skill::hasTarget() const
{
    if (!getSkillAttribute())
        return false;
    // Kind 21 needs no target and is ready whenever its cooldown is done. Kinds 14 and 15 always
    // count as having one.
    if (m_Kind == 21)
        return m_ColdTimeLeft <= 0.0f;
    return m_Targets->count() != 0 || m_Kind == 14 || m_Kind == 15;
}

void Skill::filterTargets()
{
    const SkillAttribute* record = getSkillAttribute();
    if (record->attack_type != 1 || !m_PrimaryTarget)
        return;
    CCObject* primary = m_PrimaryTarget.get();
    // A blast radius under 2 hits the primary target alone. keep holds it so clearing the array
    // does not release it.
    if (record->damage_range < 2) {
        CCRefPtr<CCObject> keep(primary);
        m_Targets->removeAllObjects();
        m_Targets->addObject(primary);
        return;
    }
    // A primary target beyond the strike distance means nothing is hit.
    if (m_PrimaryDistance > static_cast<float>(record->attack_range)) {
        clearTargets();
        return;
    }
    const CCPoint centre = static_cast<Character*>(primary)->getPosition();
    // Squared distances avoid a square root. With damage_range 50, a unit at offset (30, 40) gives
    // 2500 and stays, while one at (30, 41) gives 2581 and is dropped.
    const double reach = static_cast<double>(record->damage_range) * record->damage_range;
    for (unsigned int i = 0; i < m_Targets->count();) {
        Character* target = static_cast<Character*>(m_Targets->objectAtIndex(i));
        const CCPoint d = target->getPosition() - centre;
        const float squared = d.x * d.x + d.y * d.y;
        // The index moves on only when the unit stays, because removal shifts the next one into
        // place.
        if (target != primary && static_cast<double>(saturatingCast<long long>(squared)) > reach)
            m_Targets->removeObjectAtIndex(i);
        else
            ++i;
    }
}

void Skill::perform(const CCPoint& origin, const CCPoint& direction, int attack, CCObject* owner, float lifeSteal)
{
    // Cleared first so every early return reports that nothing was performed.
    m_Performed = false;
    const SkillAttribute* record = getSkillAttribute();
    if (!record)
        return;
    filterTargets();
    Character* unit = dynamic_cast<Character*>(owner);
    CCPoint working = direction;
    float distance = 0.0f;
    if (m_Targets->count() != 0) {
        BattleLog::detail("attack id: %d", static_cast<int>(m_Kind));
        BattleLog::detail("attack type: %d", record->attack_type);
        // Holds the array while damage is attached, since clearTargets runs only afterwards.
        CCRefPtr<CCArray> targets(m_Targets.get());
        for (unsigned int i = 0; i < targets->count(); ++i) {
            CCObject* object = targets->objectAtIndex(i);
            Character* target = dynamic_cast<Character*>(object);
            if (!target)
                continue;
            target->attachDamage(createDamage(attack, object == m_PrimaryTarget.get(), m_PrimaryDistance));
            stealLife(unit, target, attack, lifeSteal);
            if (record->attack_type == 1)
                working = target->getPosition() - origin;
        }
        distance = m_PrimaryDistance;
        clearTargets();
    } else if (m_Kind == 14 || m_Kind == 15) {
        if (m_ColdTimeLeft > 0.0f)
            return;
    } else if (m_Kind == 21) {
        if (unit)
            layFlameTrap(unit);
    } else {
        return;
    }

    // A skill already performing applies its hits but starts no new effect or cooldown.
    if (m_Performing) {
        // A channel: its next set of hits waits a full interval again.
        if (record->damage_interval > 0.0f && m_ElapsedTime >= record->damage_interval)
            m_ElapsedTime = 0.0f;
        return;
    }
    m_Performed = true;
    m_Performing = true;
    if (record->attack_type == 2)
        adjustDirection(direction);
    else if (record->attack_type == 1 && hasLength(working))
        setRotation(-ccpAngleSigned(CCPoint(0, 1), working) * kDegreesPerRadian);
    m_ColdTime = m_ColdTimeLeft = static_cast<float>(record->skill_coldtime);
    m_ElapsedTime = 0.0f;
    if (m_Effect)
        m_Effect->playSound();
    // Bullets carry their own effect, so the performance ends at once when any are fired.
    if (fireProjectiles(attack, distance, working)) {
        m_Performing = false;
        return;
    }
    setVisible(true);
    if (m_Effect)
        m_Effect->playEffect();
    else
        skillAnimationDidFinished();
}

void Skill::stealLife(Character* owner, Character* target, int attack, float lifeSteal)
{
    Skill* special = owner ? owner->getSpecialSkill() : nullptr;
    // Life is stolen only when the owner's special skill is kind 22.
    if (!special || special->getKind() != 22)
        return;
    CharacterAttribute* self = owner->getCharacterAttribute();
    CharacterAttribute* struck = target->getCharacterAttribute();
    if (!self || !struck)
        return;
    double dealt = static_cast<double>(getSkillAttribute()->add_attack) + attack - struck->getCurrentDefense();
    if (dealt < 0)
        dealt = 0;
    // The result is negative. With 100 dealt and lifeSteal 0.2 it is -20. A result above -1, or
    // full health, gives nothing.
    int value = saturatingCast<int>(static_cast<float>(dealt) * -lifeSteal);
    if (value > -1 || self->m_CurrentHealth >= self->getCurrentHealthLimit())
        return;
    const long long missing = static_cast<long long>(self->m_CurrentHealth) - self->getCurrentHealthLimit();
    // The amount is capped to the missing health. At 90 of 100 the missing part is -10, which is
    // smaller in size than -20, so -10 is applied.
    if (-missing < -static_cast<long long>(value))
        value = static_cast<int>(missing);
    owner->handleHit(Character::kHitSkill, value, true);
}

void Skill::layFlameTrap(Character* owner)
{
    const SkillAttribute* record = getSkillAttribute();
    Team* team = owner->getTeam();
    const bool player = team && team->isPlayer();
    FlameTrap* trap =
        FlameTrap::createWithSpriteFrameName(player ? "QUV_Attack_Flames_1.png" : "QUV_Attack_Flames_Enemy_1.png");
    if (!trap)
        return;
    if (CCAction* loop = BattleSprites::loopForever(player ? "QUV_SkillEffect_Flames" : "QUV_SkillEffect_Flames_Enemy"))
        trap->runAction(loop);
    trap->m_LifeTime = record->fire_time;
    trap->m_DamageRatio = record->fire_damage;
    trap->m_Interval = record->damage_interval;
    trap->m_OwnerIsPlayer = player;
    trap->setPosition(owner->getPosition());
    // The owner's own battle field is used when it has one, and otherwise the team manager's.
    GameLayer* field = team && team->getBattleField() ? team->getBattleField()
                                                       : TeamManager::sharedManager()->getBattleField();
    if (field)
        field->addFlameTrap(trap);
}

bool Skill::fireProjectiles(int attack, float distance, const CCPoint& direction)
{
    const SkillAttribute* record = getSkillAttribute();
    const float scale = QuvUtils::getResolutionScale();
    if (m_Kind == 15) {
        // Three spread shots: the middle one flies along the direction and the outer two are
        // turned by one fixed angle either way.
        for (int i = -1; i <= 1; ++i) {
            Bullet* shot = createBullet(attack);
            shot->m_BulletType = Bullet::kBulletSpread;
            shot->m_Amount = sum(attack, record->add_attack);
            shot->m_DamageRange = static_cast<float>(record->damage_range);
            shot->m_Speed = record->bullet_speed * scale;
            shot->m_Range = record->bullet_clear * scale;
            shot->setDirectionVelocity(direction.rotateByAngle(CCPoint(0, 0), i * 1.0471975824055166f));
            addBullet(shot);
        }
        return true;
    }
    // A non-projectile kind returns false, so perform shows the skill node and plays its effect.
    if (!isProjectileKind(m_Kind))
        return false;
    Bullet* shot = createBullet(attack);
    shot->m_EffectId = record->effect_id2;
    if (m_Kind == 14) {
        shot->m_BulletType = Bullet::kBulletBurst;
        shot->m_Amount = sum(attack, record->add_attack);
        shot->m_Speed = record->bullet_speed * scale;
        shot->m_Range = record->bullet_clear * scale;
    } else {
        // An ordinary shot flies only as far as the primary target.
        shot->m_Range = distance;
    }
    shot->setDirectionVelocity(direction);
    addBullet(shot);
    return true;
}

void Skill::addBullet(Bullet* bullet)
{
    GameLayer* field = TeamManager::sharedManager()->getBattleField();
    if (field && bullet)
        field->addBullet(bullet, getParent() ? getParent()->getPosition() : getPosition());
}

SkillDamage* Skill::createDamage(int attack, bool isPrimary, float primaryDistance)
{
    const SkillAttribute* record = getSkillAttribute();
    SkillDamage* damage;
    switch (m_Kind) {
    case 18: {
        auto* frost = new IceArrowSkillDamage();
        frost->m_ReduceSpeed = record->reduce_speed;
        damage = frost;
        break;
    }
    case 19: {
        auto* burn = new FireArrowSkillDamage();
        burn->m_BurnRatio = record->damage_burn;
        burn->m_BurnAttack = attack;
        damage = burn;
        break;
    }
    case 20:
        damage = new LightningStrikeSkillDamage();
        break;
    case 23: {
        auto* twine = new TwineSkillDamage();
        twine->m_ReduceSpeed = record->reduce_speed;
        damage = twine;
        break;
    }
    case 24: {
        auto* speedUp = new AddSpeedSkillDamage();
        speedUp->m_SpeedUp = record->add_speed;
        damage = speedUp;
        break;
    }
    case 26:
        damage = new PilizhanSkillDamage();
        break;
    case 27: {
        auto* knife = new CuiduFeidaoSkillDamage();
        knife->m_ReduceDefense = record->reduce_defense;
        damage = knife;
        break;
    }
    default:
        damage = new SkillDamage();
        break;
    }
    damage->autorelease();
    damage->m_EffectId = record->effect_id2;
    const bool heal = record->attack_type == 5;
    if (heal) {
        const float amount = static_cast<float>(sum(attack, record->add_attack)) *
                             (static_cast<float>(record->add_life) / -100.0f);
        damage->m_Amount = saturatingCast<int>(amount);
        damage->m_Ratio = 1.0f;
    } else {
        damage->m_Amount = sum(attack, record->add_attack);
        // The percentages differ for the primary target and for the others hit: damage_target 150
        // gives a ratio of 1.5.
        damage->m_Ratio = static_cast<float>(isPrimary ? record->damage_target : record->damage_others) / 100.0f;
    }
    if (record->attack_type == 1) {
        damage->m_Interval = record->damage_interval;
        // Area hits repeat at least once.
        damage->m_Repeats = record->damage_times < 1 ? 1 : record->damage_times;
    }
    damage->m_Periodic = m_Kind == 13 || m_Kind == 17;
    if (m_Kind == 18 || m_Kind == 23 || m_Kind == 24 || m_Kind == 27)
        damage->m_Duration = record->state_time;
    if (m_Kind == 20 || m_Kind == 26)
        damage->m_OthersRatio = static_cast<float>(record->damage_others) / 100.0f;
    const float flight = kBulletSpeed * QuvUtils::getResolutionScale();
    if (heal)
        damage->m_Delay = 0.5f;
    else if (m_Kind == 1 || m_Kind == 2)
        damage->m_Delay = 0.0f;
    else if (hitsOnArrival(m_Kind))
        damage->m_Delay = flight > 0.0f ? primaryDistance / flight : 0.0f;
    else
        damage->m_Delay = 0.15f;
    return damage;
}

Bullet* Skill::createBullet(int attack)
{
    const SkillAttribute* record = getSkillAttribute();
    Bullet* bullet = Bullet::create();
    bullet->setBulletEffect(SkillEffect::create(record->effect_id1, record->sound_id1));
    bullet->m_Speed = kBulletSpeed * QuvUtils::getResolutionScale();
    bullet->m_OwnerType = m_OwnerType;
    bullet->m_Attack = sum(attack, record->add_attack);
    bullet->m_Ratio = static_cast<float>(record->damage_target) / 100.0f;
    return bullet;
}

void Skill::skillAnimationDidFinished()
{
    m_Performing = false;
    setVisible(false);
}

void Skill::adjustDirection(const CCPoint& direction)
{
    int code = 2;
    // Vertical direction wins over horizontal. A near-zero vector falls back to code 2, which is a
    // half turn.
    if (direction.y > 0.1f)
        code = 1;
    else if (direction.y < -0.1f)
        code = 2;
    else if (direction.x < -0.1f)
        code = 4;
    else if (direction.x > 0.1f)
        code = 3;
    adjustDirection(code);
}

void Skill::adjustDirection(int direction)
{
    switch (direction) {
    case 1:
        setRotation(0);
        break;
    case 2:
        setRotation(180);
        break;
    case 3:
        setRotation(90);
        break;
    case 4:
        setRotation(-90);
        break;
    default:
        break;
    }
    // A left-facing skill is both turned and mirrored. Every other code resets the mirror.
    setScaleX(direction == 4 ? -1.0f : 1.0f);
}

void Skill::setColdTime(Character* owner, float cut)
{
    // cut is the fraction removed: 0.25 with 8 s left leaves 6 s, which is reported as a whole
    // number of seconds.
    m_ColdTimeLeft *= 1.0f - cut;
    FightDataManager::sharedDataManager()->addSkillCD(owner, saturatingCast<unsigned int>(m_ColdTimeLeft));
}
