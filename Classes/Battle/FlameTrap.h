#pragma once

#include "sprite_nodes/CCSprite.h"

namespace cc {
class CCSpriteFrame;
}

// A burning patch a flame skill leaves on the field for its lifetime. The field times
// it and burns the units of the other side that stand on it.
class FlameTrap : public cc::CCSprite {
public:
    // Null when the frame is not cached.
    static FlameTrap* createWithSpriteFrameName(const char* frameName);
    // Null when the frame is null or the sprite cannot be set up.
    static FlameTrap* createWithSpriteFrame(cc::CCSpriteFrame* frame);

    // Counts its life; invalid once the lifetime has run.
    void update(float dt) override;
    bool isInvalid() const { return m_Invalid; }

    float m_Elapsed = 0.0f;
    float m_LifeTime = 0.0f;
    bool m_Invalid = false;
    float m_DamageRatio = 0.0f;
    bool m_OwnerIsPlayer = false;
    float m_Interval = 0.0f;
};
