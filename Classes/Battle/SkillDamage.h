#pragma once

#include <string>

#include "cocoa/CCObject.h"

// One pending hit, or one timed status, that a skill or a projectile puts on a unit. It
// carries its own clock: the hits still to come, the time until the next one, and how
// long the status lasts after each hit. The unit that holds it works it off (see
// Character's status passes); a hit's value is the damage formula with the struck
// unit's current defence and the record's ratio.
class SkillDamage : public cc::CCObject {
public:
    // The record's class, so that a unit can tell the statuses apart without a cast.
    enum Kind { kPlain, kIceArrow, kTwine, kFireArrow, kLightningStrike, kAddSpeed, kPilizhan, kCuiduFeidao };

    static SkillDamage* create();
    SkillDamage();

    // Counts the delay and the status time down, never below 0.
    void update(float dt) override;
    // Due: the delay and the status time have both run out.
    virtual bool isActivated();
    // Done: no hits left and no status time left.
    bool isInvalid() const { return m_Repeats <= 0 && m_StatusTime <= 0.0f; }
    // Uses one hit (nothing without hits left): restarts the delay and the status time.
    void activate();
    void setTag(const char* tag) { m_Tag = tag ? tag : ""; }
    const std::string& getTag() const { return m_Tag; }
    Kind getKind() const { return m_Kind; }
    // An autoreleased record of the same class with every field of this one.
    SkillDamage* copyDamage() const;

    int m_Repeats = 1;
    float m_Delay = 0.0f;
    int m_Amount = 0;
    float m_Interval = 0.0f;
    float m_Duration = 0.0f;
    float m_StatusTime = 0.0f;
    int m_EffectId = 0;
    bool m_Periodic = false;
    int m_Activations = 0;
    bool m_Bomb = false;
    float m_Ratio = 1.0f;
    float m_OthersRatio = 0.0f;
    std::string m_Tag;

protected:
    explicit SkillDamage(Kind kind, const char* tag);

private:
    Kind m_Kind = kPlain;
};

// Frost: spreads a frozen status over the holder's team and strikes the holder once;
// each frozen status slows its unit for its duration.
class IceArrowSkillDamage : public SkillDamage {
public:
    IceArrowSkillDamage() : SkillDamage(kIceArrow, "Tag_IceArrowSkillDamage") {}
    float m_ReduceSpeed = 0.0f;
};

// Entangle: spreads a status that slows its unit and strikes it at once and then every
// interval, duration / interval times in all. It strikes whenever its delay has run
// out, also while its status time runs.
class TwineSkillDamage : public SkillDamage {
public:
    TwineSkillDamage() : SkillDamage(kTwine, "Tag_TwineSkillDamage") {}
    bool isActivated() override { return m_Delay <= 0.0f; }
    float m_ReduceSpeed = 0.0f;
};

// Burn: strikes at every activation, later strikes with the burn attack and ratio.
class FireArrowSkillDamage : public SkillDamage {
public:
    FireArrowSkillDamage() : SkillDamage(kFireArrow, "Tag_FireArrowSkillDamage") {}
    float m_BurnRatio = 0.0f;
    int m_BurnAttack = 0;
};

// Strikes the holder's whole team with a lightning stroke.
class LightningStrikeSkillDamage : public SkillDamage {
public:
    LightningStrikeSkillDamage() : SkillDamage(kLightningStrike, "Tag_LightningStrikeSkillDamage") {}
};

// Speed-up: spreads a status over the team that raises its unit's skill speed bonus from
// its start delay on until its status time runs out.
class AddSpeedSkillDamage : public SkillDamage {
public:
    AddSpeedSkillDamage() : SkillDamage(kAddSpeed, "Tag_AddSpeedSkillDamage") {}
    // Also counts the start delay down, below 0 as well.
    void update(float dt) override;
    float m_SpeedUp = 0.0f;
    float m_StartDelay = 0.0f;
};

// Thunder slash: strikes every member of the holder's team.
class PilizhanSkillDamage : public SkillDamage {
public:
    PilizhanSkillDamage() : SkillDamage(kPilizhan, "Tag_PilizhanSkillDamage") {}
};

// Poisoned knife: one status on the holder alone that cuts its defence for its duration
// and strikes it once with the cut defence.
class CuiduFeidaoSkillDamage : public SkillDamage {
public:
    CuiduFeidaoSkillDamage() : SkillDamage(kCuiduFeidao, "Tag_CuiduFeidaoSkillDamage") {}
    float m_ReduceDefense = 0.0f;
};
