#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCSprite;
}

// The base the invasion defends: its life and the flash shown when a wave reaches it.
class Home : public cc::CCNode {
public:
    static Home* create(float life);
    using cc::CCNode::init;
    virtual bool init(float life);

    // Once only: the main sprite from the frame, with the hit flash on its top.
    void initMainSprite(const char* frameName);
    // Takes the damage from the life (never below 0) and flashes.
    void handleCollision(float damage);

    float getLife() const { return m_Life; }
    float getLifeLimit() const { return m_LifeLimit; }
    cc::CCSprite* getMainSprite() const { return m_MainSprite.get(); }
    cc::CCSprite* getHitSprite() const { return m_HitSprite.get(); }

private:
    cc::CCRefPtr<cc::CCSprite> m_MainSprite;
    float m_Life = 0.0f;
    float m_LifeLimit = 0.0f;
    cc::CCRefPtr<cc::CCSprite> m_HitSprite;
};
