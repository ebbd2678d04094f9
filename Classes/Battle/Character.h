#pragma once

#include <deque>
#include <string>
#include <utility>

#include "Battle/GameObject.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "Data/CharacterAttribute.h"
#include "Helper/QuvUtils.h"

namespace cc {
class CCFiniteTimeAction;
class CCSprite;
}

class AIEffect;
class HealthBar;
class Skill;
class SkillDamage;
class Team;

// A unit of the battle: a walking figure with its attribute record, up to two skills,
// a health bar, its place in a team (the unit it follows and the turns still to make)
// and the statuses that struck it.
class Character : public GameObject {
public:
    enum QUV_MOVESTATE { kMoveStateStop = 0, kMoveStateRun = 1 };
    enum QUV_HIT_TYPE { kHitCollision = 1, kHitSkill = 2, kHitBomb = 3, kHitFlameTrap = 4, kHitItemHeal = 5 };

    // Tags of the unit's child nodes.
    enum ChildTag {
        kTagHealEffect = 200,
        kTagAIStep = 1000,
        kTagAIAura = 1001,
        kTagPoisoned = 123321,
        kTagFrozen = 123322,
        kTagBurning = 123323,
        kTagLightningStroke = 123324,
        kTagWinding = 123325,
        kTagSpeedUpRelease = 123326,
        kTagSpeedUp = 123327,
        kTagPoisonedKnife = 123328,
    };
    // Tags of the body's actions.
    enum ActionTag { kActionTagWalk = 101, kActionTagHurtBlink = 1234 };
    static constexpr int kBodyZOrder = 7;
    static constexpr int kHealthBarZOrder = 10;

    // A point where the unit turns, and the direction it takes there.
    typedef std::pair<cc::CCPoint, QUV_DIRECT> TurnPoint;
    typedef std::deque<TurnPoint> TurnQueue;

    // A plain unit facing the direction, without attribute or body.
    static Character* create(QUV_DIRECT dir);
    // A unit of the model, built with its body and skills.
    static Character* create(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                             QUV_DIRECT dir);
    explicit Character(QUV_DIRECT dir);
    ~Character() override;

    // An autoreleased unit of the class facing the direction; null when its node fails.
    template <class Unit>
    static Unit* createUnit(QUV_DIRECT dir)
    {
        Unit* unit = new Unit(dir);
        if (!unit->init()) {
            delete unit;
            return nullptr;
        }
        unit->autorelease();
        return unit;
    }
    // The same, built from the model with its body and skills.
    template <class Unit>
    static Unit* createUnit(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                            QUV_DIRECT dir)
    {
        Unit* unit = createUnit<Unit>(dir);
        if (unit)
            unit->initWithData(id, type, level, dir);
        return unit;
    }

    std::string getClassName() override { return "Character"; }
    void handleCollision() override;
    void update(float dt) override;
    void onEnter() override;
    // Leaving the field: the skills let go of their targets, which may hold this unit.
    void cleanup() override;

    virtual void setDirect(QUV_DIRECT dir, bool animate);
    virtual void setVelocity(const cc::CCPoint& velocity);
    virtual void setMoveState(QUV_MOVESTATE state) { m_MoveState = state; }
    virtual void run(unsigned int speed);
    virtual void stop();
    virtual void autoSetAttackTarget(Character* target, float distance, float angle);
    virtual cc::CCPoint getCollisionPosition();
    virtual void handleHit(QUV_HIT_TYPE type, int amount, bool show);
    virtual void handleBombHit(float ratio);
    virtual void handleItemGet(int kind);
    virtual void handleInvincible();
    virtual bool isInvincible() { return m_Invincible; }
    virtual cc::CCSprite* getBody() { return m_Body.get(); }
    // Ends the pick-up buff of the item kind (2 attack, 3 defence, 4 speed).
    virtual void resetAddition(int kind);
    virtual void playBuffAnimation(unsigned int mask);
    virtual void stopDefenceBuffAnimation();
    virtual void stopAttackBuffAnimation();
    virtual void move(float dt);
    virtual void initWithData(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                              QUV_DIRECT dir);
    virtual void initAttribute(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level);
    virtual void initBody();
    virtual void LightningStrokeActionDidFinished();
    virtual void AIEffectGetActionDidFinished(cc::CCNode* node);

    CharacterAttribute* getCharacterAttribute() const;
    // The health bar's place above the body: its top at `factor` of the body's height / 1.2.
    void setHPBarPos(float factor);
    void initTeamIDAndIndex(unsigned int teamId, unsigned int index);
    void setFrontOfTeam(Character* front) { m_FrontOfTeam = front; }
    Character* getFrontOfTeam() const { return m_FrontOfTeam; }
    void setTeam(Team* team) { m_Team = team; }
    Team* getTeam() const { return m_Team; }
    // A record that struck this unit (see the status passes in update).
    void attachDamage(cc::CCObject* status);
    cc::CCArray* getAttachedStatuses() const { return m_AttachedStatuses.get(); }
    // A status handed on to this unit by a record that struck it or a team mate; the
    // count (1 for the poisoned knife, -1 for team-wide copies) changes nothing.
    void addSkillDamage(SkillDamage* status, int count);
    // Null until the first status arrives.
    cc::CCArray* getSpreadStatuses() const { return m_SpreadStatuses.get(); }

    // Movement.
    QUV_DIRECT getDirect() const { return m_Direction; }
    QUV_MOVESTATE getMoveState() const { return m_MoveState; }
    // The velocity times the speed factor.
    cc::CCPoint getVelocity();
    const cc::CCPoint& getOriginalVelocity() const { return m_Velocity; }
    // The speed factor, taken from the team's leader so the whole snake keeps pace.
    float getVelocityAddPercent();
    // The effective speed along the facing axis.
    float getMoveSpeed();
    void adjustMoveDirection(float dt);
    void getCollisionRect(cc::CCRect& rect);
    // Turns to the opposite direction and runs the other way; the pending turns are
    // dropped, they lie behind.
    void turnAround();
    TurnQueue& getTurnQueue() { return m_TurnQueue; }
    int getZBase() const { return m_ZBase; }
    void setZBase(int zBase) { m_ZBase = zBase; }
    unsigned int getTeamID() const { return m_TeamID; }
    unsigned int getIndexInTeam() const { return m_IndexInTeam; }

    // Slows and speed-ups, read through the speed factor.
    void setIceSlow(float share) { m_IceSlow = share; }
    void setTwineSlow(float share) { m_TwineSlow = share; }
    void setSkillSpeedBonus(float bonus) { m_SkillSpeedBonus = bonus; }
    void setItemAdditionVelocityRatio(float ratio) { m_ItemSpeedRatio = ratio; }
    float getItemAdditionVelocityRatio() const { return m_ItemSpeedRatio; }
    void setAISpeedBonus(float bonus) { m_AISpeedBonus = bonus; }
    float getAISpeedBonus() const { return m_AISpeedBonus; }

    // Skills.
    Skill* getNormalSkill() const { return m_NormalSkill.get(); }
    Skill* getSpecialSkill() const { return m_SpecialSkill.get(); }
    bool isSkillReady() const { return m_SkillReady; }
    // After a skill acted: no skill of the unit acts for the skill interval (2 s).
    void restartSkillLock();
    float getSkillLockLeft() const { return m_SkillLockLeft; }
    cc::CCSprite* getReadyIndicator() const { return m_ReadyIndicator.get(); }
    void playSkillReadyAnimation();
    float getLifeStealRatio() const { return m_LifeStealRatio; }

    // Hits and health.
    HealthBar* getHealthBar() const { return m_HealthBar.get(); }
    cc::CCSprite* getHitSprite() const { return m_HitSprite.get(); }
    cc::CCSprite* getPickupSprite(int kind) const;
    cc::CCSprite* getShieldSprite() const { return m_ShieldSprite.get(); }
    cc::CCSprite* getSwordSprite() const { return m_SwordSprite.get(); }
    void updateHealth(QUV_HIT_TYPE type, int amount);
    void playHurtAnimation();
    void hurtAnimationDidFinshed();
    void handleFlameTrap(float dt, float ratio, float interval);
    void handleLightingStroke(int amount);
    bool isHurt() const { return m_Hurt; }
    bool isDead() const { return m_Dead; }
    bool isPoisoned() const { return m_Poisoned; }
    float getIceSlow() const { return m_IceSlow; }
    float getTwineSlow() const { return m_TwineSlow; }
    float getSkillSpeedBonus() const { return m_SkillSpeedBonus; }
    void updateInvincibleState(float dt);
    void playDeadAnimation();
    void deadAnimationDidFinished();
    AIEffect* getAIEffect() const { return m_AIEffect.get(); }

protected:
    // The skill of the id, or none when its record cannot be loaded.
    Skill* makeSkill(unsigned int skillId, float bodyHeight);
    void updateSkills(float dt);
    // The AI step that belongs to the health share left, for an enemy with an AI script.
    void applyAIStep(float healthRate);
    // Times the AI step in force and takes its bonuses back once it has run.
    void endAIStep(float dt);
    void showFloatingNumber(int shownAmount);
    // The AI step's bonuses on the attribute, recomputed at once.
    void setAIBuffs(float attack, float defence);

    // The records that struck this unit, then the statuses it was handed, in list order.
    void updateAttachedStatuses(float dt);
    void updateSpreadStatuses(float dt);
    // What one attached record of each class does once it is due; true when it leaves
    // the list.
    bool workOffAttached(SkillDamage* status, bool& periodicFired, bool& poisoned);
    // What one handed-on status does; true when it has ended and leaves the list.
    bool workOffSpread(SkillDamage* status);
    // One skill hit by the damage formula against this unit's current defence.
    void strike(int amount, float ratio, bool show);
    // A copy of the status for every member of the team (this unit alone without one).
    void spreadOverTeam(SkillDamage* status, bool activated, float startDelay, int repeats);
    // A status indicator at z 9 under the tag; `loop` loops its animation, otherwise
    // it plays once and then `then` (remove or hide) follows.
    cc::CCSprite* addIndicator(int tag, const char* frame, const char* animation, const cc::CCPoint& anchor,
                               bool loop, cc::CCFiniteTimeAction* then = nullptr);
    // A one-shot hit picture on the body, placed as the status hits place theirs.
    void addBodyHitSprite(const char* frame, const char* animation);

    cc::CCRefPtr<HealthBar> m_HealthBar;
    cc::CCRefPtr<Skill> m_NormalSkill;
    cc::CCRefPtr<Skill> m_SpecialSkill;
    cc::CCRefPtr<cc::CCSprite> m_Body;
    cc::CCRefPtr<cc::CCSprite> m_HitSprite;
    cc::CCRefPtr<cc::CCSprite> m_PickupSprites[4];
    cc::CCRefPtr<cc::CCSprite> m_ReadyIndicator;
    cc::CCRefPtr<cc::CCSprite> m_ShieldSprite;
    cc::CCRefPtr<cc::CCSprite> m_SwordSprite;
    cc::CCPoint m_CollisionPosition;
    bool m_Hurt = false;
    bool m_Dead = false;
    bool m_Poisoned = false;
    bool m_Burning = false;  // the burning indicator is shown
    bool m_Invincible = false;
    float m_InvincibleTimeLeft = 0.0f;
    cc::CCRefPtr<cc::CCArray> m_AttachedStatuses;
    cc::CCPoint m_Velocity;
    float m_IceSlow = 0.0f;
    float m_TwineSlow = 0.0f;
    float m_SkillSpeedBonus = 0.0f;
    float m_ItemSpeedRatio = 1.0f;
    float m_AISpeedBonus = 0.0f;
    Character* m_FrontOfTeam = nullptr;
    QUV_DIRECT m_Direction;
    QUV_MOVESTATE m_MoveState = kMoveStateStop;
    Team* m_Team = nullptr;
    int m_ZBase = 0;
    float m_LifeStealRatio = 0.0f;
    float m_FlameTrapTimer = 0.0f;
    cc::CCRefPtr<AIEffect> m_AIEffect;
    cc::CCRefPtr<cc::CCArray> m_SpreadStatuses;
    unsigned int m_TeamID = 0;
    unsigned int m_IndexInTeam = 0;
    float m_SkillInterval = 2.0f;
    float m_SkillLockLeft = 0.0f;
    bool m_SkillReady = true;
    TurnQueue m_TurnQueue;
};
