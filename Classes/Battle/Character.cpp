/*
 * Implements a battle unit: its body and overlay sprites, movement along a queue of turn points,
 * two skills sharing one lock, the statuses that hit it, item and AI-step buffs, and its health.
 * update runs each frame in a fixed order: the invincibility fade, moving, turning, skills,
 * attached then spread statuses, the health bar, and the end of any AI step. A status first lands
 * in m_AttachedStatuses, where it is worked off or copied into team members' m_SpreadStatuses;
 * those hold the lasting slows, speed-ups and defence cuts. Damage reaches health through
 * handleHit and updateHealth, which also pick the AI step and start the death animation.
 */
#include "Battle/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Battle/AIEffect.h"
#include "Battle/BattleLog.h"
#include "Battle/BattleSprites.h"
#include "Battle/FightDataManager.h"
#include "Battle/HealthBar.h"
#include "Battle/IBattleSpriteFactory.h"
#include "Battle/Skill.h"
#include "Battle/SkillDamage.h"
#include "Battle/Team.h"
#include "Data/AITable.h"
#include "Data/IGameDataContext.h"
#include "Data/ResourceManage.h"
#include "Data/RushTable.h"
#include "Data/ScriptConfig.h"
#include "Helper/SaturatingCast.h"
#include "label_nodes/CCLabelBMFont.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCPointExtension.h"

using namespace cc;

namespace {

// A share of the health limit as a whole hit, truncated.
int shareOf(unsigned int limit, double share) { return saturatingCast<int>(static_cast<double>(limit) * share); }

// The walk animation's name for a direction: right uses the left walk mirrored.
std::string walkName(unsigned int textureId, QUV_DIRECT dir)
{
    // Every direction other than up or down, right included, uses the left walk, which setDirect
    // mirrors for right. Texture 12 walking down, for example, gives QUV_Character_12_Walk_Down.
    const char* side = dir == QUV_DIRECT_UP ? "Up" : dir == QUV_DIRECT_DOWN ? "Down" : "Left";
    return "QUV_Character_" + std::to_string(textureId) + "_Walk_" + side;
}

// A sprite of the frame playing the animation once, then calling back and leaving.
CCSprite* oneShotSprite(const char* frame, const char* animation, CCFiniteTimeAction* then)
{
    CCSprite* sprite = BattleSprites::spriteOrEmpty(frame);
    // Null steps drop out, so when the animation is missing the sprite runs the callback and
    // removes itself at once.
    sprite->runAction(BattleSprites::sequence({BattleSprites::animateOnce(animation), then, CCRemoveSelf::create()}));
    return sprite;
}

} // namespace

Character* Character::create(QUV_DIRECT dir) { return createUnit<Character>(dir); }

Character* Character::create(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                             QUV_DIRECT dir)
{
    return createUnit<Character>(id, type, level, dir);
}

// The unit starts with an empty attached-status list; its spread list is created on first use.
Character::Character(QUV_DIRECT dir) : m_AttachedStatuses(CCArray::create()), m_Direction(dir) {}

Character::~Character()
{
    m_Team = nullptr;
    m_FrontOfTeam = nullptr;
}

void Character::onEnter() { GameObject::onEnter(); }

void Character::cleanup()
{
    // Both skills lose their targets before the node is cleaned up.
    for (Skill* skill : {m_NormalSkill.get(), m_SpecialSkill.get()})
        if (skill)
            skill->clearTargets();
    GameObject::cleanup();
}

CharacterAttribute* Character::getCharacterAttribute() const
{
    // The static cast relies on initAttribute having given this unit a CharacterAttribute.
    return static_cast<CharacterAttribute*>(getAttribute());
}

void Character::initWithData(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                             QUV_DIRECT)
{
    // The attribute has to be loaded first, because initBody reads its id, type and skill ids.
    initAttribute(id, type, level);
    initBody();
}

void Character::initAttribute(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    // A reused unit keeps its attribute object and only takes the new id, level and type before
    // reloading from the object data.
    if (!attribute) {
        attribute = new CharacterAttribute(type, id, level);
        setAttribute(attribute);
    } else {
        attribute->m_ID = id;
        attribute->m_Level = level;
        attribute->m_CharacterType = type;
    }
    attribute->loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine());
}

Skill* Character::makeSkill(unsigned int skillId, float bodyHeight)
{
    Skill* skill = Skill::create(skillId);
    // A skill without an attribute counts as unusable, and nothing is added.
    if (!skill || !skill->getSkillAttribute())
        return nullptr;
    skill->setVisible(false);
    // Skills sit at the body height divided by 3.5: a 70-point body puts them 20 points up.
    skill->setPosition(CCPoint(0, bodyHeight / 3.5f));
    skill->setOwnerType(getCharacterAttribute()->m_CharacterType);
    addChild(skill);
    return skill;
}

void Character::initBody()
{
    CharacterAttribute* attribute = getCharacterAttribute();
    // Runs only once: a unit with no attribute, or one that already has a body, is left alone.
    if (!attribute || m_Body)
        return;
    IBattleSpriteFactory& sprites = IBattleSpriteFactory::current();
    // Only a unit facing up starts with the walk-up sprite; every other direction starts with the
    // walk-down sprite.
    CCSprite* body = m_Direction == QUV_DIRECT_UP ? sprites.characterWalkUpSpriteByCharacterID(attribute->m_ID)
                                                  : sprites.characterWalkDownSpriteByCharacterID(attribute->m_ID);
    // A model without art still needs a body for its rules.
    m_Body.reset(body ? body : CCSprite::create());
    addChild(m_Body.get(), kBodyZOrder);
    const bool obstacle = attribute->m_CharacterType == CharacterAttribute::kCharacterObstacle;
    // Obstacles are anchored at their centre; other units near their feet, 18% up the body.
    m_Body->setAnchorPoint(obstacle ? CCPoint(0.5f, 0.5f) : CCPoint(0.5f, 0.18f));
    const CCPoint bodyAt = m_Body->getPosition();
    const float bodyHeight = m_Body->getContentSize().height;

    m_HitSprite.reset(BattleSprites::spriteOrEmpty("QUV_Attack_Hit.png"));
    m_HitSprite->setVisible(false);
    addChild(m_HitSprite.get());

    for (CCRefPtr<CCSprite>& pickup : m_PickupSprites) {
        pickup.reset(CCSprite::create());
        // The four pick-up sprites, one per kind, sit at 70% of the body's height above the body's
        // position.
        pickup->setPosition(CCPoint(bodyAt.x, bodyAt.y + 0.7f * bodyHeight));
        pickup->setVisible(false);
        addChild(pickup.get());
    }

    // A skill id of 0 means no skill, and a failed makeSkill leaves the slot null.
    if (attribute->m_SkillID != 0)
        m_NormalSkill.reset(makeSkill(attribute->m_SkillID, bodyHeight));
    if (attribute->m_SecondSkillID != 0) {
        m_SpecialSkill.reset(makeSkill(attribute->m_SecondSkillID, bodyHeight));
        // Only a unit whose special skill was created gets the ready indicator.
        if (m_SpecialSkill) {
            m_ReadyIndicator.reset(CCSprite::create());
            m_ReadyIndicator->setTag(0);
            m_ReadyIndicator->setPosition(CCPoint(0, bodyHeight * 0.25f));
            m_ReadyIndicator->setVisible(false);
            addChild(m_ReadyIndicator.get());
        }
    }

    const CharacterAttribute::CharacterType type = attribute->m_CharacterType;
    // Heroes, soldiers and other players get the green bar; every other type gets the plain one.
    const bool green = type == CharacterAttribute::kCharacterHero || type == CharacterAttribute::kCharacterSoldier ||
                       type == CharacterAttribute::kCharacterOtherPlayer;
    m_HealthBar.reset(HealthBar::create(green ? HealthBar::kHealthColorGreen : HealthBar::kHealthColorPlain));
    m_HealthBar->setVisible(false);
    addChild(m_HealthBar.get(), kHealthBarZOrder);
    setHPBarPos(1.0f);

    m_ShieldSprite.reset(CCSprite::create());
    m_SwordSprite.reset(CCSprite::create());
    // Both buff sprites copy the body's position and anchor so that their art lines up with it;
    // tag 0 marks them idle for playBuffAnimation.
    for (CCSprite* buff : {m_ShieldSprite.get(), m_SwordSprite.get()}) {
        buff->setPosition(bodyAt);
        buff->setAnchorPoint(m_Body->getAnchorPoint());
        buff->setTag(0);
        buff->setVisible(false);
        addChild(buff);
    }
    m_SwordSprite->setScale(0.4f);
}

void Character::setHPBarPos(float factor)
{
    if (!m_Body || !m_HealthBar)
        return;
    const CCPoint body = m_Body->getPosition();
    // Centres the bar over the body and lifts it by factor times body height over 1.2: a 60-point
    // body with factor 1 puts it 50 points up.
    m_HealthBar->setPosition(CCPoint(body.x - m_HealthBar->getContentSize().width / 2,
                                     body.y + factor * (m_Body->getContentSize().height / 1.2f)));
}

void Character::initTeamIDAndIndex(unsigned int teamId, unsigned int index)
{
    m_TeamID = teamId;
    m_IndexInTeam = index;
}

void Character::attachDamage(CCObject* status)
{
    // Only status records are worked off; anything else would be a caller's mistake.
    if (dynamic_cast<SkillDamage*>(status))
        m_AttachedStatuses->addObject(status);
}

void Character::addSkillDamage(SkillDamage* status, int)
{
    if (!status)
        return;
    // The list is created for the first spread status; the second argument is not used.
    if (!m_SpreadStatuses)
        m_SpreadStatuses.reset(CCArray::create());
    m_SpreadStatuses->addObject(status);
}

CCSprite* Character::getPickupSprite(int kind) const
{
    // Kinds 1 to 4 map to slots 0 to 3; any other kind gives null.
    return kind >= 1 && kind <= 4 ? m_PickupSprites[kind - 1].get() : nullptr;
}

// ---- Movement and turning ----

float Character::getVelocityAddPercent()
{
    Character* unit = this;
    // A follower uses its leader's modifiers, so the team slows or speeds up together.
    if (m_Team && m_Team->getLeader() && m_Team->getLeader() != this)
        unit = m_Team->getLeader();
    // Slows beyond 1 from script data stop a unit; they never send it backwards.
    const float ice = std::max(0.0f, 1.0f - unit->m_IceSlow);
    const float twine = std::max(0.0f, 1.0f - unit->m_TwineSlow);
    // The skill speed-up and the item ratio do not add up; the larger one applies. For example,
    // ice 0.3, no twine, a skill bonus of 0.5, an item ratio of 1.2 and an AI bonus of 0 give 0.7
    // × 1 × 1.5 × 1 = 1.05.
    const float boost = std::max(0.0f, std::max(1.0f + unit->m_SkillSpeedBonus, unit->m_ItemSpeedRatio));
    const float ai = std::max(0.0f, 1.0f + unit->m_AISpeedBonus);
    return ice * twine * boost * ai;
}

CCPoint Character::getVelocity() { return m_Velocity * getVelocityAddPercent(); }

float Character::getMoveSpeed()
{
    const float factor = getVelocityAddPercent();
    // Only the part of the velocity along the facing counts: a unit facing right with velocity
    // (80,5) and factor 1 reports 80.
    const bool sideways = m_Direction == QUV_DIRECT_RIGHT || m_Direction == QUV_DIRECT_LEFT;
    return std::fabs((sideways ? m_Velocity.x : m_Velocity.y) * factor);
}

void Character::move(float dt)
{
    // Only a running unit moves, with its velocity scaled by the current modifiers each frame.
    if (m_MoveState == kMoveStateRun)
        setPosition(getPosition() + m_Velocity * getVelocityAddPercent() * dt);
}

void Character::run(unsigned int speed)
{
    // A direction outside up to left leaves the velocity as it was, but the state still switches
    // to run.
    if (m_Direction >= QUV_DIRECT_UP && m_Direction <= QUV_DIRECT_LEFT)
        m_Velocity = QuvUtils::getVector(m_Direction) * static_cast<float>(speed);
    m_MoveState = kMoveStateRun;
}

void Character::stop()
{
    m_Velocity = CCPoint(0, 0);
    m_MoveState = kMoveStateStop;
    // Stopping also ends the walk loop, so the body keeps its current frame.
    if (m_Body)
        m_Body->stopActionByTag(kActionTagWalk);
}

void Character::setVelocity(const CCPoint& velocity)
{
    m_Velocity = velocity;
    QUV_DIRECT dir = m_Direction;
    // Horizontal movement wins over vertical, and parts within ±0.1 keep the current facing:
    // (0.05,-3) faces down, and (2,5) faces right.
    if (velocity.x > 0.1f)
        dir = QUV_DIRECT_RIGHT;
    else if (velocity.x < -0.1f)
        dir = QUV_DIRECT_LEFT;
    else if (velocity.y > 0.1f)
        dir = QUV_DIRECT_UP;
    else if (velocity.y < -0.1f)
        dir = QUV_DIRECT_DOWN;
    setDirect(dir, true);
}

void Character::setDirect(QUV_DIRECT dir, bool animate)
{
    // Returning early when the same direction is already walking keeps the loop from restarting
    // every frame.
    if (dir == m_Direction && m_Body && m_Body->getActionByTag(kActionTagWalk))
        return;
    m_Direction = dir;
    // Up-facing units use their base order. Down-facing ones count back from 57 on the player team
    // or from 25 otherwise, so base 3 on the player team gives 54. Left and right keep the current
    // order.
    if (dir == QUV_DIRECT_UP)
        setZOrder(m_ZBase);
    else if (dir == QUV_DIRECT_DOWN)
        setZOrder((m_Team && m_Team->isPlayer() ? 57 : 25) - m_ZBase);

    CharacterAttribute* attribute = getCharacterAttribute();
    if (m_Body) {
        // Only right mirrors the body, because right uses the left walk art.
        m_Body->setFlipX(dir == QUV_DIRECT_RIGHT);
        m_Body->stopActionByTag(kActionTagWalk);
        // A dead unit keeps its last frame.
        if (attribute && attribute->m_CurrentHealth != 0) {
            const std::string walk = walkName(attribute->m_TextureID, dir);
            // When animate is true the walk loops; when false the body shows only the walk's first
            // frame, named with _1.png.
            if (animate) {
                if (CCAction* loop = BattleSprites::loopForever(walk.c_str())) {
                    loop->setTag(kActionTagWalk);
                    m_Body->runAction(loop);
                }
            } else if (CCSpriteFrame* frame =
                           CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName((walk + "_1.png").c_str())) {
                m_Body->setDisplayFrame(frame);
            }
        }
    }
    // A special skill of kind 2 follows the unit's facing.
    if (m_SpecialSkill && m_SpecialSkill->getKind() == 2)
        m_SpecialSkill->adjustDirection(static_cast<int>(dir));
}

void Character::adjustMoveDirection(float dt)
{
    if (m_TurnQueue.empty())
        return;
    // The turn is taken once the point is within this frame's step, so a fast unit cannot
    // overshoot it. At speed 120 and dt 0.05 the step is 6, so a unit 5 points away snaps onto the
    // point and turns.
    const float step = getMoveSpeed() * dt;
    const TurnPoint turn = m_TurnQueue.front();
    if (ccpDistance(getPosition(), turn.first) >= step)
        return;
    // The rest of this frame's step is lost: the unit stands exactly on the point.
    setPosition(turn.first);
    setDirect(turn.second, true);
    // After turning, the unit runs at the team's speed, or at 0 without a team.
    run(m_Team ? m_Team->getMoveSpeed() : 0);
    m_TurnQueue.pop_front();
    // With no turns left, the unit hands itself and the unit ahead to the team's setFollow.
    if (m_TurnQueue.empty() && m_Team && m_FrontOfTeam)
        m_Team->setFollow(this, m_FrontOfTeam);
}

void Character::turnAround()
{
    // Pending turns are dropped because they were planned for the old heading, and the velocity
    // flips exactly: (40,0) becomes (-40,0).
    m_TurnQueue.clear();
    setDirect(QuvUtils::getReverseDirection(m_Direction), true);
    m_Velocity = CCPoint(-m_Velocity.x, -m_Velocity.y);
}

CCPoint Character::getCollisionPosition()
{
    CCPoint at = getPosition();
    // Only a running unit moves the point forward: a tenth of the body's height up, an eighth
    // down, or a quarter of its width to either side. The result is also stored in
    // m_CollisionPosition.
    if (m_MoveState == kMoveStateRun && m_Body) {
        const CCSize size = m_Body->getContentSize();
        switch (m_Direction) {
        case QUV_DIRECT_UP:
            at.y += size.height / 10;
            break;
        case QUV_DIRECT_DOWN:
            at.y -= size.height * 0.125f;
            break;
        case QUV_DIRECT_RIGHT:
            at.x += size.width * 0.25f;
            break;
        case QUV_DIRECT_LEFT:
            at.x -= size.width * 0.25f;
            break;
        }
    }
    m_CollisionPosition = at;
    return at;
}

void Character::getCollisionRect(CCRect& rect)
{
    const CCSize size = m_Body ? m_Body->getContentSize() : CCSize();
    const CCPoint at = getPosition();
    // A box half as wide as the body and a fifth as high, around the position: an 80×100 body
    // gives x−20 to x+20 and y−10 to y+10. Without a body the box is empty, at the position.
    rect = CCRect(at.x - 0.25f * size.width, at.y - 0.1f * size.height, 0.5f * size.width, 0.2f * size.height);
}

// ---- The frame ----

void Character::update(float dt)
{
    // Moving before turning lets adjustMoveDirection measure the distance left after this frame's
    // move; the statuses follow the skills, and the AI step ends last.
    updateInvincibleState(dt);
    move(dt);
    adjustMoveDirection(dt);
    updateSkills(dt);
    updateAttachedStatuses(dt);
    updateSpreadStatuses(dt);
    if (m_HealthBar) {
        m_HealthBar->update(dt);
        // The bar hides only while it is visible and its own timer says so.
        if (m_HealthBar->isVisible() && m_HealthBar->shouldHide())
            m_HealthBar->hide();
    }
    endAIStep(dt);
}

void Character::updateSkills(float dt)
{
    // The 0.001 tolerance treats a negligible remainder as finished and resets it to exactly 0.
    if (m_SkillLockLeft > 0.001f)
        m_SkillLockLeft -= dt;
    if (m_SkillLockLeft < 0.001f) {
        m_SkillReady = true;
        m_SkillLockLeft = 0.0f;
    }
    if (m_NormalSkill)
        m_NormalSkill->update(dt);
    if (m_SpecialSkill) {
        m_SpecialSkill->update(dt);
        // The ready animation plays only for an active special skill that can perform while the
        // shared lock is open.
        if (m_SpecialSkill->canPerform() && !m_SpecialSkill->isPassiveSkill() && m_SkillReady)
            playSkillReadyAnimation();
        if (m_SpecialSkill->getKind() == 22)
            m_LifeStealRatio = m_SpecialSkill->getSkillAttribute()->damage_tolife;  // a share already
    }
    CharacterAttribute* attribute = getCharacterAttribute();
    const int attack = attribute ? saturatingCast<int>(attribute->getCurrentAttack()) : 0;
    Skill* acting = nullptr;
    // The special skill comes first: when it has a target, the normal skill waits this frame.
    if (m_SpecialSkill && m_SpecialSkill->hasTarget() && m_SpecialSkill->getKind() != 22) {
        BattleLog::detail("perform special skill");
        m_SpecialSkill->perform(getPosition(), getVelocity(), attack, this, m_LifeStealRatio);
        acting = m_SpecialSkill.get();
        if (acting->isPerformed() && m_ReadyIndicator) {
            m_ReadyIndicator->stopAllActions();
            m_ReadyIndicator->setVisible(false);
        }
    } else if (m_NormalSkill && m_NormalSkill->hasTarget()) {
        // A stopped unit aims along its facing instead of its zero velocity.
        const CCPoint heading = m_MoveState == kMoveStateStop ? QuvUtils::getVector(m_Direction) : getVelocity();
        m_NormalSkill->perform(getPosition(), heading, attack, this, m_LifeStealRatio);
        acting = m_NormalSkill.get();
    }
    // Only a skill that performed restarts the lock; one still waiting for its moment leaves the
    // lock open.
    if (acting && acting->isPerformed())
        restartSkillLock();
}

void Character::restartSkillLock()
{
    // The lock lasts m_SkillInterval seconds, and the ready flag stays off until updateSkills has
    // counted it down.
    m_SkillLockLeft = m_SkillInterval;
    m_SkillReady = false;
}

void Character::playSkillReadyAnimation()
{
    // A visible indicator is already looping, and starting it again would stack the actions.
    if (!m_ReadyIndicator || m_ReadyIndicator->isVisible())
        return;
    m_ReadyIndicator->setVisible(true);
    if (CCAction* loop = BattleSprites::loopForever("QUV_Special_Skill_Ready"))
        m_ReadyIndicator->runAction(loop);
}

void Character::autoSetAttackTarget(Character* target, float distance, float angle)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    // Dead, skill-less or invincible units take no targets.
    if (!attribute || attribute->m_CurrentHealth == 0 || (!m_NormalSkill && !m_SpecialSkill) || isInvincible())
        return;
    if (m_SpecialSkill) {
        Skill* special = m_SpecialSkill.get();
        if (m_SkillReady && special->canPerformAtTarget(distance, angle)) {
            // Skills of attack type 5 choose their own targets in the team. Any other type takes
            // the offered target, or the unit itself for kind 24.
            if (special->getAttackType() != 5) {
                if (special->getKind() == 24)
                    special->addTarget(this, 0);
                else
                    special->addTarget(target, distance);
                return;
            }
            if (!special->hasTarget() && m_Team) {
                CCArray* members = m_Team->getMembers();
                // Kind 10 targets every hurt member, this unit included.
                if (special->getKind() == 10) {
                    for (unsigned int i = 0; i < members->count(); ++i) {
                        Character* member = static_cast<Character*>(members->objectAtIndex(i));
                        CharacterAttribute* a = member->getCharacterAttribute();
                        if (a && a->m_CurrentHealth < a->getCurrentHealthLimit())
                            special->addTarget(member, 0);
                    }
                } else if (special->getKind() == 16) {
                    // Kind 16 heals this unit when it is hurt; otherwise it heals the hurt member
                    // with the least current health. Members at 40/100 and 70/80 give the first.
                    if (attribute->m_CurrentHealth < attribute->getCurrentHealthLimit()) {
                        special->addTarget(this, 0);
                    } else {
                        Character* weakest = nullptr;
                        for (unsigned int i = 0; i < members->count(); ++i) {
                            Character* member = static_cast<Character*>(members->objectAtIndex(i));
                            CharacterAttribute* a = member->getCharacterAttribute();
                            if (member == this || !a || a->m_CurrentHealth >= a->getCurrentHealthLimit())
                                continue;
                            if (!weakest || a->m_CurrentHealth < weakest->getCharacterAttribute()->m_CurrentHealth)
                                weakest = member;
                        }
                        if (weakest)
                            special->addTarget(weakest, 0);
                    }
                }
            }
            // A type 5 skill that found no one lets the normal skill be tried.
            if (special->hasTarget())
                return;
        }
        // A special skill that waits for its lock keeps the normal one waiting too.
        if (!m_SkillReady)
            return;
    }
    if (m_NormalSkill && m_NormalSkill->canPerformAtTarget(distance, angle))
        m_NormalSkill->addTarget(target, distance);
}

// ---- Statuses ----

namespace {

// Calls `fn` for every member of the unit's team, or for the unit alone without a team.
template <class Fn>
void forEachTeamMember(Character* unit, Fn fn)
{
    Team* team = unit->getTeam();
    CCArray* members = team ? team->getMembers() : nullptr;
    // An empty member list counts the same as having no team.
    if (!members || members->count() == 0) {
        fn(unit);
        return;
    }
    for (unsigned int i = 0; i < members->count(); ++i)
        fn(static_cast<Character*>(members->objectAtIndex(i)));
}

// The strikes of an entangle status: one per interval over its duration. Without an
// interval there is no count to divide out; the status strikes once.
int entangleRepeats(const SkillDamage& status)
{
    // The negated test also catches a NaN interval. A duration of 3 with an interval of 0.5 gives
    // 6 strikes; with 0.7 it gives 4, and the fraction is dropped.
    if (!(status.m_Interval > 0.0f))
        return 1;
    return saturatingCast<int>(status.m_Duration / status.m_Interval);
}

// The statuses' indicators: tag, frame, animation and anchor.
struct Indicator {
    int tag;
    const char* frame;
    const char* animation;
    float anchorX, anchorY;
};
const Indicator kPoisonedIndicator = {Character::kTagPoisoned, "QUV_Attack_Poisoning_1.png", "QUV_Character_Poisoning",
                                      0.5f, 0.23f};
const Indicator kFrozenIndicator = {Character::kTagFrozen, "QUV_Attack_Frozen_1.png", "QUV_SkillEffect_Frozen", 0.5f,
                                    0.23f};
const Indicator kBurningIndicator = {Character::kTagBurning, "QUV_Attack_Burn_1.png", "QUV_SkillEffect_Burn", 0.5f,
                                     0.5f};
const Indicator kWindingIndicator = {Character::kTagWinding, "QUV_Attack__Winding_1.png", "QUV_Attack_Winding", 0.5f,
                                     0.5f};
const Indicator kReleaseIndicator = {Character::kTagSpeedUpRelease, "QUV_Attack_Speedup_Release_1.png",
                                     "QUV_SkillEffect_Speedup_Release", 0.5f, 0.5f};
const Indicator kKnifeIndicator = {Character::kTagPoisonedKnife, "QUV_Attack_Cuidufeidao_Hit_1.png",
                                   "QUV_SkillEffect_CuiduFeidao_Hit", 0.5f, 0.3f};

} // namespace

CCSprite* Character::addIndicator(int tag, const char* frame, const char* animation, const CCPoint& anchor, bool loop,
                                  CCFiniteTimeAction* then)
{
    // The sprite is added even when its frame or animation is missing, so getChildByTag still
    // finds it and the indicator is not added again each frame.
    CCSprite* sprite = BattleSprites::spriteOrEmpty(frame);
    sprite->setAnchorPoint(anchor);
    if (loop) {
        if (CCAction* action = BattleSprites::loopForever(animation))
            sprite->runAction(action);
    } else if (CCFiniteTimeAction* once = BattleSprites::sequence({BattleSprites::animateOnce(animation), then})) {
        sprite->runAction(once);
    }
    addChild(sprite, 9, tag);
    return sprite;
}

void Character::addBodyHitSprite(const char* frame, const char* animation)
{
    if (!m_Body)
        return;
    CCSprite* sprite = oneShotSprite(frame, animation, nullptr);
    const CCSize size = m_Body->getContentSize();
    const CCPoint anchor = m_Body->getAnchorPoint();
    const CCPoint at = m_Body->getPosition();
    // Places the sprite at the body's position minus its anchor plus half its size: position
    // (0,0), anchor (0.5,0.18) and size 60×80 give (29.5,39.82). As a child of the body it moves
    // with the body.
    sprite->setPosition(CCPoint(at.x - anchor.x + size.width / 2, at.y - anchor.y + size.height / 2));
    m_Body->addChild(sprite);
}

void Character::strike(int amount, float ratio, bool show)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    if (!attribute)
        return;
    // Defence reduces the amount through getHitValue, and the result is clamped to an int before
    // handleHit.
    const float value = QuvUtils::getHitValue(static_cast<float>(amount),
                                              static_cast<float>(attribute->getCurrentDefense()), ratio);
    handleHit(kHitSkill, saturatingCast<int>(value), show);
}

void Character::updateAttachedStatuses(float dt)
{
    // Most units carry nothing most of the time: nothing to work off, nothing to undo.
    if (m_AttachedStatuses->count() == 0 && !m_Poisoned && !m_Burning)
        return;
    bool periodicFired = false;
    bool poisoned = false;
    bool burning = false;
    CCArray* list = m_AttachedStatuses.get();
    // A status that leaves takes its index; the next one is not skipped.
    for (unsigned int i = 0; i < list->count();) {
        // The holder keeps the status alive after it is removed from the list during this step.
        CCRefPtr<SkillDamage> status(static_cast<SkillDamage*>(list->objectAtIndex(i)));
        status->update(dt);
        const bool leaves = workOffAttached(status.get(), periodicFired, poisoned);
        // Burning follows the last fire arrow in the list: a live one sets it and a leaving one
        // clears it.
        if (status->getKind() == SkillDamage::kFireArrow)
            burning = !leaves;
        // Removal by index happens only while the same status still sits at that index, which
        // guards against the list having changed during the work-off.
        if (leaves && i < list->count() && list->objectAtIndex(i) == status.get())
            list->removeObjectAtIndex(i);
        else
            ++i;
    }

    CCNode* poisonedIndicator = getChildByTag(kTagPoisoned);
    // The poison indicator is created once and afterwards only shown or hidden.
    if (poisoned && !poisonedIndicator) {
        const Indicator& p = kPoisonedIndicator;
        poisonedIndicator = addIndicator(p.tag, p.frame, p.animation, CCPoint(p.anchorX, p.anchorY), true);
    }
    if (m_Poisoned != poisoned) {
        m_Poisoned = poisoned;
        if (poisonedIndicator)
            poisonedIndicator->setVisible(poisoned);
        // When poison ends, the body tints back to white over half a second; while poisoned,
        // handleHit's red flash returns to green instead.
        if (!poisoned && m_Body)
            m_Body->runAction(CCTintTo::create(0.5f, 255, 255, 255));
    }
    // The burn indicator is added when burning starts and removed when it stops.
    if (burning && !m_Burning) {
        const Indicator& b = kBurningIndicator;
        addIndicator(b.tag, b.frame, b.animation, CCPoint(b.anchorX, b.anchorY), true);
    } else if (!burning && m_Burning) {
        removeChildByTag(kTagBurning, true);
    }
    m_Burning = burning;
}

bool Character::workOffAttached(SkillDamage* status, bool& periodicFired, bool& poisoned)
{
    switch (status->getKind()) {
    // Ice, twine and the knife wait until isActivated reports true, and stay in the list until
    // then.
    case SkillDamage::kIceArrow:
        if (!status->isActivated())
            return false;
        // An activated ice arrow with repeats left gives each team member an activated copy as a
        // spread status, strikes this unit once, then leaves.
        if (status->m_Repeats >= 1) {
            forEachTeamMember(this, [status](Character* member) {
                SkillDamage* copy = status->copyDamage();
                copy->activate();
                member->addSkillDamage(copy, -1);
            });
            strike(status->m_Amount, status->m_Ratio, true);
        }
        return true;
    case SkillDamage::kTwine:
        if (!status->isActivated())
            return false;
        if (status->m_Repeats >= 1) {
            // Twine copies carry the strike count worked out from duration and interval, and
            // workOffSpread carries out those strikes.
            const int repeats = entangleRepeats(*status);
            forEachTeamMember(this, [status, repeats](Character* member) {
                SkillDamage* copy = status->copyDamage();
                copy->m_Repeats = repeats;
                member->addSkillDamage(copy, -1);
            });
        }
        return true;
    case SkillDamage::kAddSpeed:
        // Spreads in its first frame, without waiting for its delay.
        if (status->m_Repeats >= 1) {
            forEachTeamMember(this, [status](Character* member) {
                auto* copy = static_cast<AddSpeedSkillDamage*>(status->copyDamage());
                // Each copy waits while its start delay, set to 0.6 here, is above 0.
                copy->m_StartDelay = 0.6f;
                copy->activate();
                member->addSkillDamage(copy, -1);
            });
            // The release flash plays once and removes itself, and the tag check keeps flashes
            // from stacking.
            if (!getChildByTag(kTagSpeedUpRelease)) {
                const Indicator& r = kReleaseIndicator;
                addIndicator(r.tag, r.frame, r.animation, CCPoint(r.anchorX, r.anchorY), false, CCRemoveSelf::create());
            }
        }
        return true;
    case SkillDamage::kCuiduFeidao:
        if (!status->isActivated())
            return false;
        {
            // The knife moves to this unit's own spread list as an activated copy.
            SkillDamage* copy = status->copyDamage();
            copy->activate();
            addSkillDamage(copy, 1);
        }
        return true;
    case SkillDamage::kFireArrow:
        if (status->isActivated()) {
            auto* burn = static_cast<FireArrowSkillDamage*>(status);
            // The first activation strikes with the arrow's amount and ratio; later ones strike
            // with the burn values and no hit flash. The arrow leaves once it is invalid.
            if (burn->m_Activations == 0)
                strike(burn->m_Amount, burn->m_Ratio, true);
            else
                strike(burn->m_BurnAttack, burn->m_BurnRatio, false);
            burn->activate();
        }
        return status->isInvalid();
    case SkillDamage::kLightningStrike:
        if (status->isActivated()) {
            forEachTeamMember(this, [this, status](Character* member) {
                CharacterAttribute* attribute = member->getCharacterAttribute();
                if (!attribute)
                    return;
                // This unit takes the main ratio and the rest of the team the other ratio, each
                // against its own defence.
                const float ratio = member == this ? status->m_Ratio : status->m_OthersRatio;
                member->handleLightingStroke(saturatingCast<int>(QuvUtils::getHitValue(
                    static_cast<float>(status->m_Amount), static_cast<float>(attribute->getCurrentDefense()), ratio)));
            });
            status->activate();
        }
        return status->isInvalid();
    case SkillDamage::kPilizhan:
        if (status->isActivated()) {
            forEachTeamMember(this, [this, status](Character* member) {
                // Each member is struck against its own defence, and this unit at the main ratio.
                member->strike(status->m_Amount, member == this ? status->m_Ratio : status->m_OthersRatio, true);
                addBodyHitSprite("QUV_Attack_Pilizhan_Hit_1.png", "QUV_SkillEffect_Pilizhan_Hit");
            });
            status->activate();
        }
        return status->isInvalid();
    case SkillDamage::kPlain:
        break;
    }

    bool show = true;
    if (status->m_Periodic) {
        // A poison shows its first tick only, and only the first poison of the pass.
        if (status->m_Activations != 0) {
            poisoned = true;
            periodicFired = true;
            show = false;
        } else {
            show = !periodicFired;
        }
    }
    // A bomb status strikes a share of the health limit, ignoring defence; every other status goes
    // through defence.
    if (status->isActivated()) {
        if (status->m_Bomb)
            handleBombHit(status->m_Ratio);
        else
            strike(status->m_Amount, status->m_Ratio, show);
        // Two effect ids add their bayonet hit art on the body.
        if (status->m_EffectId == 110)
            addBodyHitSprite("QUV_Attack_Bayonet_Senior_Hit_1.png", "QUV_Attack_Bayonet_Senior_Hit");
        else if (status->m_EffectId == 109)
            addBodyHitSprite("QUV_Attack_Bayonet_Hit_1.png", "QUV_Attack_Bayonet_Hit");
        status->activate();
    }
    return status->isInvalid();
}

void Character::updateSpreadStatuses(float dt)
{
    if (!m_SpreadStatuses)
        return;
    CCArray* list = m_SpreadStatuses.get();
    // The same removal rule applies as for the attached list.
    for (unsigned int i = 0; i < list->count();) {
        CCRefPtr<SkillDamage> status(static_cast<SkillDamage*>(list->objectAtIndex(i)));
        status->update(dt);
        if (workOffSpread(status.get()) && i < list->count() && list->objectAtIndex(i) == status.get())
            list->removeObjectAtIndex(i);
        else
            ++i;
    }
}

bool Character::workOffSpread(SkillDamage* status)
{
    // A status applies its value only while no status of its class shows its indicator;
    // the one that ends takes value and indicator away.
    const bool valid = !status->isInvalid();
    switch (status->getKind()) {
    case SkillDamage::kIceArrow:
        if (valid) {
            if (!getChildByTag(kTagFrozen)) {
                // A reduce-speed value of 0.4 becomes an m_IceSlow of 0.4, which is a speed factor
                // of 0.6.
                m_IceSlow = static_cast<IceArrowSkillDamage*>(status)->m_ReduceSpeed;
                const Indicator& f = kFrozenIndicator;
                addIndicator(f.tag, f.frame, f.animation, CCPoint(f.anchorX, f.anchorY), true);
            }
            return false;
        }
        m_IceSlow = 0.0f;
        removeChildByTag(kTagFrozen, true);
        return true;
    case SkillDamage::kTwine:
        if (valid) {
            if (!getChildByTag(kTagWinding)) {
                m_TwineSlow = static_cast<TwineSkillDamage*>(status)->m_ReduceSpeed;
                const Indicator& w = kWindingIndicator;
                addIndicator(w.tag, w.frame, w.animation, CCPoint(w.anchorX, w.anchorY), true);
            }
            // Twine strikes each time it activates while its repeat count is at least 1, and
            // flashes only on the first strike.
            if (status->isActivated() && status->m_Repeats >= 1) {
                strike(status->m_Amount, status->m_Ratio, status->m_Activations == 0);
                status->activate();
            }
            return false;
        }
        m_TwineSlow = 0.0f;
        removeChildByTag(kTagWinding, true);
        return true;
    case SkillDamage::kAddSpeed: {
        auto* speedUp = static_cast<AddSpeedSkillDamage*>(status);
        // A speed-up applies nothing until its start delay has run out, and stays in the list
        // meanwhile, even if it is invalid.
        if (speedUp->m_StartDelay > 0.0f)
            return false;
        if (valid) {
            if (!getChildByTag(kTagSpeedUp)) {
                m_SkillSpeedBonus = speedUp->m_SpeedUp;
                // The art is chosen by the status's effect id; it hides after one play but stays
                // in place as the tag marker.
                const std::pair<std::string, std::string> art = QuvUtils::getHitAnimationName(speedUp->m_EffectId);
                addIndicator(kTagSpeedUp, art.first.c_str(), art.second.c_str(), CCPoint(0.5f, 0.5f), false,
                             CCHide::create());
            }
            return false;
        }
        m_SkillSpeedBonus = 0.0f;
        removeChildByTag(kTagSpeedUp, true);
        return true;
    }
    case SkillDamage::kCuiduFeidao: {
        CharacterAttribute* attribute = getCharacterAttribute();
        if (valid) {
            if (!getChildByTag(kTagPoisonedKnife)) {
                if (attribute) {
                    // The cut is a share of current defence: defence 200 with a share of 0.25 cuts
                    // 50. The first knife also strikes.
                    const float cut = static_cast<float>(attribute->getCurrentDefense()) *
                                      static_cast<CuiduFeidaoSkillDamage*>(status)->m_ReduceDefense;
                    attribute->setAdditionSkillReduceDefense(saturatingCast<unsigned int>(cut));
                }
                strike(status->m_Amount, status->m_Ratio, true);
                const Indicator& k = kKnifeIndicator;
                addIndicator(k.tag, k.frame, k.animation, CCPoint(k.anchorX, k.anchorY), true);
            }
            return false;
        }
        if (attribute)
            attribute->setAdditionSkillReduceDefense(0);
        removeChildByTag(kTagPoisonedKnife, true);
        return true;
    }
    default:
        // Other kinds stay in the spread list untouched.
        return false;
    }
}

// ---- Buffs, pick-ups, invincibility, death ----

void Character::playBuffAnimation(unsigned int mask)
{
    struct Buff {
        unsigned int bit;
        CCSprite* sprite;
        const char* animation;
    };
    const Buff buffs[] = {{1, m_ShieldSprite.get(), "QUV_Shield_Effect"}, {2, m_SwordSprite.get(), "QUV_Sword_Effect"}};
    for (const Buff& buff : buffs) {
        // Bit 1 is the shield and bit 2 the sword; a sprite whose tag is already 1 is playing and
        // is left alone. A mask of 3 starts both.
        if (!(mask & buff.bit) || !buff.sprite || buff.sprite->getTag() != 0)
            continue;
        buff.sprite->stopAllActions();
        buff.sprite->setVisible(true);
        buff.sprite->setTag(1);
        if (CCAction* loop = BattleSprites::loopForever(buff.animation))
            buff.sprite->runAction(loop);
    }
}

namespace {
void stopBuffSprite(CCSprite* sprite)
{
    if (!sprite)
        return;
    sprite->stopAllActions();
    sprite->setVisible(false);
    // Tag 0 marks the sprite as idle for playBuffAnimation.
    sprite->setTag(0);
}
} // namespace

void Character::stopDefenceBuffAnimation() { stopBuffSprite(m_ShieldSprite.get()); }

void Character::stopAttackBuffAnimation() { stopBuffSprite(m_SwordSprite.get()); }

void Character::resetAddition(int kind)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    switch (kind) {
    // 4 resets the item speed ratio to 1; 3 and 2 clear the defence or attack addition and stop
    // its buff sprite; any other kind does nothing.
    case 4:
        m_ItemSpeedRatio = 1.0f;
        break;
    case 3:
        if (attribute)
            attribute->setAdditionDefense(0);
        stopDefenceBuffAnimation();
        break;
    case 2:
        if (attribute)
            attribute->setAdditionAttack(0);
        stopAttackBuffAnimation();
        break;
    default:
        break;
    }
}

void Character::handleItemGet(int kind)
{
    CCSprite* sprite = getPickupSprite(kind);
    if (!sprite)
        return;
    // Restarts the pick-up flash: show, play once, hide.
    sprite->stopAllActions();
    sprite->runAction(
        BattleSprites::sequence({CCShow::create(), BattleSprites::animateOnce("QUV_Pickup_Prop"), CCHide::create()}));
}

void Character::handleInvincible()
{
    m_Invincible = true;
    // Three seconds of invincibility, starting with the body fully transparent.
    m_InvincibleTimeLeft = 3.0f;
    if (m_Body)
        m_Body->setOpacity(0);
}

void Character::updateInvincibleState(float dt)
{
    if (!m_Invincible || m_InvincibleTimeLeft <= 0.0f)
        return;
    if (m_Body)
        m_Body->setOpacity(static_cast<GLubyte>(static_cast<int>((3.0f - m_InvincibleTimeLeft) / 3.0f * 255)));
    m_InvincibleTimeLeft -= dt;
    if (m_InvincibleTimeLeft <= 0.0f) {
        if (m_Body)
            m_Body->setOpacity(255);
        m_Invincible = false;
        m_InvincibleTimeLeft = 0.0f;
    }
}

void Character::playDeadAnimation()
{
    // Death plays once; later calls do nothing.
    if (m_Dead)
        return;
    m_Dead = true;
    if (!m_Body) {
        // Without a body, the team learns of the death at once.
        deadAnimationDidFinished();
        return;
    }
    m_Body->stopActionByTag(kActionTagWalk);
    m_Body->runAction(BattleSprites::sequence(
        {BattleSprites::animateOnce("QUV_Character_Dead"),
         CCCallFunc::create(this, callfunc_selector(Character::deadAnimationDidFinished))}));
}

void Character::deadAnimationDidFinished()
{
    if (m_Team)
        m_Team->handleTeamMemberDeath(this);
}

void Character::AIEffectGetActionDidFinished(CCNode*)
{
    // Runs when the AI step's one-shot art ends: kinds 3 and 2 get a looping shield or sword aura,
    // and any other kind removes the aura.
    if (!m_AIEffect)
        return;
    const char* frame = nullptr;
    const char* animation = nullptr;
    if (m_AIEffect->m_Kind == 3) {
        frame = "QUV_Shield_Effect_1.png";
        animation = "QUV_Shield_Effect";
    } else if (m_AIEffect->m_Kind == 2) {
        frame = "QUV_Sword_Effect_1.png";
        animation = "QUV_Sword_Effect";
    }
    CCNode* aura = getChildByTag(kTagAIAura);
    if (!frame) {
        if (aura)
            removeChild(aura, true);
        return;
    }
    if (!aura) {
        aura = BattleSprites::spriteOrEmpty(frame);
        if (m_Body) {
            aura->setPosition(m_Body->getPosition());
            aura->setAnchorPoint(m_Body->getAnchorPoint());
        }
        addChild(aura, 8, kTagAIAura);
    } else {
        // An existing aura is reused with its old loop stopped, so the loops do not stack.
        aura->stopAllActions();
    }
    if (CCAction* loop = BattleSprites::loopForever(animation))
        aura->runAction(loop);
}

// ---- Hits, health and AI steps ----

void Character::handleHit(QUV_HIT_TYPE type, int amount, bool show)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    // A dead unit takes nothing, and shows nothing either.
    if (amount == 0 || !attribute || attribute->m_CurrentHealth == 0)
        return;
    int shown = amount;
    // A negative amount heals, and the heal art replays from the start each time.
    if (amount < 0) {
        CCNode* heal = getChildByTag(kTagHealEffect);
        if (!heal) {
            heal = BattleSprites::spriteOrEmpty("QUV_Attack_Increase_Life_1.png");
            addChild(heal, 0, kTagHealEffect);
        }
        heal->stopAllActions();
        heal->runAction(BattleSprites::sequence(
            {CCShow::create(), BattleSprites::animateOnce("QUV_SkillEffect_IncreaseLife"), CCHide::create()}));
        // Health 90 of 100 healed by 30 (an amount of −30) shows −10, drawn as +10.
        const float limit = static_cast<float>(attribute->getCurrentHealthLimit());
        const float current = static_cast<float>(attribute->m_CurrentHealth);
        // Only the room left shows.
        if (limit < current + std::fabs(static_cast<float>(amount)))
            shown = saturatingCast<int>(static_cast<double>(attribute->m_CurrentHealth) -
                                        static_cast<double>(attribute->getCurrentHealthLimit()));
        updateHealth(type, amount);
    } else {
        // Damage updates health first, so the check below sees whether the unit died.
        updateHealth(type, amount);
        if (show && m_HitSprite) {
            m_HitSprite->stopAllActions();
            m_HitSprite->runAction(BattleSprites::sequence(
                {CCShow::create(), BattleSprites::animateOnce("QUV_Attack_Hit"), CCHide::create()}));
        }
        if (attribute->m_CurrentHealth != 0 && m_Body) {
            // While poisoned, the red flash returns to green so that it does not undo the poison
            // tint.
            const ccColor3B back = m_Poisoned ? ccc3(0, 255, 0) : ccc3(255, 255, 255);
            m_Body->runAction(CCSequence::create(CCTintTo::create(0.1f, 255, 0, 0),
                                                 CCTintTo::create(0.1f, back.r, back.g, back.b), nullptr));
        }
    }
    if (shown != 0)
        showFloatingNumber(shown);
}

void Character::showFloatingNumber(int shownAmount)
{
    char text[32];
    // Heals show with a plus in the heal font and damage with a minus; the cast to long long keeps
    // the negation of the lowest int in range.
    if (shownAmount < 0)
        std::snprintf(text, sizeof text, "+%lld", -static_cast<long long>(shownAmount));
    else
        std::snprintf(text, sizeof text, "-%d", shownAmount);
    CCLabelBMFont* label = CCLabelBMFont::create(text, shownAmount < 0 ? "jiaxue.fnt" : "diaoxue.fnt");
    if (!label)
        return;
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPoint(m_Body ? m_Body->getPositionX() : 0, m_HealthBar ? m_HealthBar->getPositionY() : 0));
    // The number rises 30 scaled points, waits, fades and removes itself: 1.5 s in all.
    label->runAction(CCSequence::create(CCMoveBy::create(0.1f, CCPoint(0, 30 * QuvUtils::getResolutionScale())),
                                        CCDelayTime::create(0.6f), CCFadeOut::create(0.8f), CCRemoveSelf::create(),
                                        nullptr));
    addChild(label);
}

void Character::updateHealth(QUV_HIT_TYPE type, int amount)
{
    BattleLog::detail("角色:%u,%u, 受到伤害:%d,%d", m_TeamID, m_IndexInTeam, static_cast<int>(type), amount);
    CharacterAttribute* attribute = getCharacterAttribute();
    if (!attribute || attribute->m_CurrentHealth == 0)
        return;
    const long long limit = attribute->getCurrentHealthLimit();
    // Health is clamped to 0 through the limit in 64-bit arithmetic: 50 of 100 hit by 70 gives 0,
    // and healed by 70 (an amount of −70) gives 100.
    const long long health =
        std::min(limit, std::max(0LL, static_cast<long long>(attribute->m_CurrentHealth) - amount));
    attribute->m_CurrentHealth = static_cast<unsigned int>(health);
    // The rate is health over limit, or 0 for a zero limit; it drives both the bar and the AI
    // step.
    const float rate = limit > 0 ? static_cast<float>(health) / static_cast<float>(limit) : 0.0f;
    if (m_HealthBar) {
        m_HealthBar->show();
        m_HealthBar->setHealthRate(rate);
    }
    if (health == 0)
        playDeadAnimation();
    // The AI step is chosen even on the hit that kills.
    applyAIStep(rate);
    FightDataManager::sharedDataManager()->addHealthInfo(this, static_cast<unsigned int>(type));
}

void Character::setAIBuffs(float attack, float defence)
{
    CharacterAttribute* attribute = getCharacterAttribute();
    if (!attribute)
        return;
    attribute->m_AIAttackBuff = attack;
    attribute->m_AIDefenseBuff = defence;
    // Recomputes the attribute's attack and defence with the new AI buffs.
    attribute->updateAttackValue();
    attribute->updateDefenceValue();
}

void Character::applyAIStep(float healthRate)
{
    // Only enemy teams whose wave has an AI list take steps, and the wave's m_Ai indexes the
    // script table from 1.
    if (!m_Team || m_Team->isPlayer())
        return;
    RushTable* wave = m_Team->getRushTable();
    const std::vector<std::vector<AIInfo>>& lists = IGameDataContext::current().scriptConfig().m_AITable.m_AIInfos;
    if (!wave || wave->m_Ai <= 0 || static_cast<size_t>(wave->m_Ai) > lists.size())
        return;
    const std::vector<AIInfo>& steps = lists[static_cast<size_t>(wave->m_Ai) - 1];
    const AIInfo* step = nullptr;
    // Searches from the last step backwards and takes the first whose life_percent is at least the
    // rate. Steps at 0.8, 0.5 and 0.2 with a rate of 0.45 pick 0.5.
    for (auto it = steps.rbegin(); it != steps.rend() && !step; ++it)
        if (it->life_percent >= healthRate)
            step = &*it;
    if (!step)
        return;
    if (!m_AIEffect)
        m_AIEffect.reset(AIEffect::create());
    AIEffect* effect = m_AIEffect.get();
    // A new step kind replaces the values and restarts the timer; the same kind again keeps them
    // and only replays the art.
    if (effect->m_Kind == 0 || effect->m_Kind != step->kind) {
        effect->m_AddSpeed = step->add_speed;
        effect->m_AddAttack = step->add_attack;
        effect->m_AddDefense = step->add_defense;
        effect->m_ReduceSkillCD = step->reduce_skillcd;
        effect->m_Elapsed = 0.0f;
        effect->m_LastTime = step->last_time;
        effect->m_Kind = step->kind;
        effect->m_Finished = false;
        m_AISpeedBonus = step->add_speed;
        setAIBuffs(step->add_attack, step->add_defense);
        if (m_NormalSkill)
            m_NormalSkill->setColdTime(this, step->reduce_skillcd);
    }
    // Each call replaces the art of the previous step, even for the same kind.
    if (CCNode* previous = getChildByTag(kTagAIStep))
        removeChild(previous, true);
    struct StepArt {
        const char* frame;
        const char* animation;
        int z;
    };
    static const StepArt art[] = {{"QUV_Attack_Speedup_1.png", "QUV_Attack_Speedup", 8},
                                  {"QUV_Attack_Angry_1.png", "QUV_Attack_Angry", 6},
                                  {"QUV_Attack_Shield_1.png", "QUV_Attack_Shield", 8},
                                  {"QUV_Attack_Wild_1.png", "QUV_Attack_Wild", 8}};
    // Kinds outside 1 to 4 have no art, but their values still apply.
    if (step->kind < 1 || step->kind > 4)
        return;
    const StepArt& a = art[step->kind - 1];
    // The art plays once, then AIEffectGetActionDidFinished sets the aura, and the sprite removes
    // itself.
    addChild(oneShotSprite(a.frame, a.animation,
                           CCCallFuncN::create(this, callfuncN_selector(Character::AIEffectGetActionDidFinished))),
             a.z, kTagAIStep);
}

void Character::endAIStep(float dt)
{
    if (!m_AIEffect)
        return;
    // A step that finishes this frame clears its speed, buffs and cooldown change once.
    if (!m_AIEffect->m_Finished) {
        m_AIEffect->update(dt);
        if (!m_AIEffect->m_Finished)
            return;
        m_AISpeedBonus = 0.0f;
        setAIBuffs(0.0f, 0.0f);
        if (m_NormalSkill)
            m_NormalSkill->resetColdTime();
    }
    // A finished step leaves no aura.
    if (CCNode* aura = getChildByTag(kTagAIAura))
        removeChild(aura, true);
}

void Character::handleCollision()
{
    // A collision hurts only once until the blink ends, for 10% of the health limit, truncated: a
    // limit of 1234 gives 123.
    if (m_Hurt)
        return;
    CharacterAttribute* attribute = getCharacterAttribute();
    if (!attribute)
        return;
    BattleLog::detail("处理碰撞");
    m_Hurt = true;
    playHurtAnimation();
    handleHit(kHitCollision, shareOf(attribute->getCurrentHealthLimit(), 0.1), false);
}

void Character::playHurtAnimation()
{
    if (m_HealthBar)
        m_HealthBar->show();
    if (m_Body) {
        // The blink lasts one second with three flashes and then calls hurtAnimationDidFinshed;
        // its tag lets it be stopped.
        CCAction* blink = CCSequence::create(
            CCBlink::create(1.0f, 3), CCCallFunc::create(this, callfunc_selector(Character::hurtAnimationDidFinshed)),
            nullptr);
        blink->setTag(kActionTagHurtBlink);
        m_Body->runAction(blink);
    }
    BattleLog::detail("播放动画");
}

void Character::hurtAnimationDidFinshed()
{
    RushTable* wave = m_Team ? m_Team->getRushTable() : nullptr;
    // After the blink, player-team units and enemies whose wave moves run again; all others stay
    // stopped.
    const bool moving = (m_Team && m_Team->isPlayer()) || (wave && wave->m_MoveType != 0);
    m_MoveState = moving ? kMoveStateRun : kMoveStateStop;
    m_Hurt = false;
    if (m_Body)
        m_Body->stopActionByTag(kActionTagHurtBlink);
    BattleLog::detail("动画结束");
    CharacterAttribute* attribute = getCharacterAttribute();
    // A unit whose health has reached 0 reports its death to the team when the blink ends.
    if (attribute && attribute->m_CurrentHealth == 0 && m_Team)
        m_Team->handleTeamMemberDeath(this);
}

void Character::handleBombHit(float ratio)
{
    if (CharacterAttribute* attribute = getCharacterAttribute())
        handleHit(kHitBomb, shareOf(attribute->getCurrentHealthLimit(), ratio), true);
}

void Character::handleFlameTrap(float dt, float ratio, float interval)
{
    // The trap fires once per interval and the timer then restarts from 0, so any time past the
    // interval is dropped.
    m_FlameTrapTimer += dt;
    if (m_FlameTrapTimer < interval)
        return;
    m_FlameTrapTimer = 0.0f;
    if (CharacterAttribute* attribute = getCharacterAttribute())
        handleHit(kHitFlameTrap, shareOf(attribute->getCurrentHealthLimit(), ratio), true);
}

void Character::handleLightingStroke(int amount)
{
    // A stroke still playing takes the next one, damage and all.
    if (getChildByTag(kTagLightningStroke))
        return;
    // The stroke art plays once and its callback removes it, which frees the tag for the next
    // stroke.
    CCSprite* stroke = BattleSprites::spriteOrEmpty("QUV_Attack_Lightning_Stroke_1.png");
    stroke->setAnchorPoint(CCPoint(0.5f, 0.23f));
    stroke->runAction(
        BattleSprites::sequence({BattleSprites::animateOnce("QUV_SkillEffect_Lightning_Stroke"),
                                 CCCallFunc::create(this, callfunc_selector(Character::LightningStrokeActionDidFinished))}));
    addChild(stroke, 9, kTagLightningStroke);
    handleHit(kHitSkill, amount, true);
}

void Character::LightningStrokeActionDidFinished()
{
    if (CCNode* stroke = getChildByTag(kTagLightningStroke))
        removeChild(stroke, true);
}
