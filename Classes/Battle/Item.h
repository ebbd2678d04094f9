#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "Data/ItemTable.h"

namespace cc {
class CCAction;
class CCSprite;
}

class ItemStar;

// A pick-up lying on the battle field: coins, potions, buffs, bombs and boxes, which
// the head of the player's snake takes by touching it. It blinks in its last seconds
// and expires; coins may fly to a target and expire on arrival.
class Item : public cc::CCNode {
public:
    enum Kind { kSilver = 1, kGold = 2, kBlood = 3, kSword = 4, kShield = 5, kBomb = 6, kPeach = 7, kHorse = 8, kBox = 9 };

    static Item* create();
    // A pick-up of the kind (1 to 9) with its picture, shadow (coins) and sparkle; null
    // for any other kind.
    static Item* createOfKind(int kind);
    Item();
    ~Item() override;

    // Lifetime, blinking and flight.
    void update(float dt) override;

    // The picture, once: a frame, or an empty 32 x 32 sprite looping the animation.
    virtual void initSprite(const char* frame);
    virtual void initSprite(const char* frame, const char* animation);
    virtual void addShadow(const char* frame);
    virtual void addTop(const char* frame);
    virtual void addStar();
    virtual cc::CCSprite* getSprite() { return m_Sprite.get(); }

    bool isCoinType() const { return m_Info.id == kSilver || m_Info.id == kGold; }
    bool isExpired() const { return m_Expired; }
    // Starts flying from where it lies to the target.
    void startFlying(const cc::CCPoint& target);
    bool isFlying() const { return m_Flying; }
    void setFlyTarget(const cc::CCPoint& target) { m_FlyTarget = target; }
    cc::CCSprite* getShadow() const { return m_Shadow.get(); }
    cc::CCSprite* getTop() const { return m_Top.get(); }
    ItemStar* getStar() const { return m_Star.get(); }
    cc::CCAction* getBlinkAction() const { return m_BlinkAction.get(); }

    ItemInfo m_Info;
    float m_Elapsed = 0.0f;
    bool m_Expired = false;
    bool m_Flying = false;
    cc::CCPoint m_FlyStart;
    cc::CCPoint m_FlyTarget;
    float m_TwinkleTime;
    float m_LifeTime;
    bool m_FlyStarted = false;
    float m_FlyDuration = 2.0f;
    float m_FlyElapsed = 0.0f;
    float m_FlyDelay = 0.5f;
    float m_FlyDelayTimer = 0.0f;
    cc::CCPoint m_FlySpeed;

protected:
    // One step of the flight towards the target.
    void fly(float dt);

    cc::CCRefPtr<cc::CCSprite> m_Sprite;
    cc::CCRefPtr<cc::CCSprite> m_Shadow;
    cc::CCRefPtr<cc::CCSprite> m_Top;
    cc::CCRefPtr<cc::CCAction> m_BlinkAction;
    cc::CCRefPtr<ItemStar> m_Star;
};
