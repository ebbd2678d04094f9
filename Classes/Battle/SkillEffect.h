#pragma once

#include <string>

#include "Battle/GameObject.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCAction;
class CCFiniteTimeAction;
class CCSprite;
}

// A skill's picture: one sprite, an optional action and a sound, chosen by an effect
// type of the skill script. A skill plays one on its own node when it acts; a projectile
// carries another as its picture and plays it as its hit. Whoever holds the effect is
// told through the completion callback when it has played.
class SkillEffect : public GameObject {
public:
    // The effect of the type's class, loaded, with its sound preloaded; null when its
    // node cannot be set up.
    static SkillEffect* create(int type, int soundId);
    explicit SkillEffect(int type);
    ~SkillEffect() override;

    bool init() override;
    // Drops the action and stops the sprite; a holder calls it before letting go.
    virtual void releaseAllEffect();
    // Runs the action, or calls the completion callback at once when there is none.
    virtual void playEffect();
    // Plays the sound, only while the sound-effect switch is on.
    virtual void playSound();
    virtual void loadSound(int id);
    virtual void loadEffect();
    // The sprite back at rest, then the completion callback.
    virtual void actionDidFinished();

    // The object and its member function called when the effect has played (not
    // retained: the holder owns the effect and clears the callback before it goes).
    void setAnimationCompletedCallback(cc::CCObject* target, cc::SEL_CallFunc selector);

    int getEffectType() const { return m_EffectType; }
    int getSoundId() const { return m_SoundId; }
    const std::string& getSoundFile() const { return m_SoundFile; }
    cc::CCSprite* getSprite() const { return m_Sprite.get(); }
    cc::CCAction* getAction() const { return m_Action.get(); }

protected:
    // A step that calls actionDidFinished without keeping the effect alive: the
    // effect holds its action, so the action must not hold the effect.
    cc::CCFiniteTimeAction* finishStep();
    void callCompletion();

    int m_EffectType;
    int m_SoundId = 0;
    std::string m_SoundFile;
    cc::CCRefPtr<cc::CCSprite> m_Sprite;
    cc::CCRefPtr<cc::CCAction> m_Action;
    cc::CCObject* m_CompletionTarget = nullptr;
    cc::SEL_CallFunc m_CompletionSelector = nullptr;

private:
    class FinishRelay;
    cc::CCRefPtr<FinishRelay> m_FinishRelay;
};

// Type 8: a ring of 30 arrows shot outwards in volleys for three seconds.
class ArrowSpecialEffect : public SkillEffect {
public:
    static constexpr int kArrowCount = 30;
    explicit ArrowSpecialEffect(int type) : SkillEffect(type) {}

    void playEffect() override;
    void loadEffect() override;
    // The completion callback; no volley starts after the one in progress.
    void actionDidFinished() override;
    void playArrowEffect();
    void resetArrows();
    void arrowActionDidFinished();

    cc::CCArray* getArrows() const { return m_Arrows.get(); }
    int getVolleys() const { return m_Volleys; }

private:
    cc::CCRefPtr<cc::CCArray> m_Arrows;
    int m_Volleys = 0;
};

// Types 5 and 6: a fireball (6 twice the size) that explodes when played.
class FireballEffect : public SkillEffect {
public:
    explicit FireballEffect(int type) : SkillEffect(type) {}
    void playEffect() override { playExplosion(); }
    void loadEffect() override;
    void playExplosion();
};

// Type 12: a spinning bullet that explodes when played; a bomb bursts four times.
class BulletEffect : public SkillEffect {
public:
    explicit BulletEffect(int type) : SkillEffect(type) {}
    void playEffect() override { playExplosion(); }
    void loadEffect() override;
    void playExplosion();
    void playBigBang();
};

// Type 16: a looping lightning bolt.
class LightningStrikeEffect : public SkillEffect {
public:
    explicit LightningStrikeEffect(int type) : SkillEffect(type) {}
    void loadEffect() override;
};

// Type 17: the flame trap skill shows nothing of its own.
class FlameTrapEffect : public SkillEffect {
public:
    explicit FlameTrapEffect(int type) : SkillEffect(type) {}
    void loadEffect() override {}
};

// Type 18: the speed-up skill shows nothing of its own.
class AddSpeedEffect : public SkillEffect {
public:
    explicit AddSpeedEffect(int type) : SkillEffect(type) {}
    void loadEffect() override {}
};
