#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCSprite;
}

// The sparkle over a pick-up: three stars fading in and out, each at its own pace.
class ItemStar : public cc::CCNode {
public:
    static ItemStar* create();
    bool init() override;

    cc::CCSprite* getSparkle(int i) const;

private:
    cc::CCRefPtr<cc::CCSprite> m_Sparkle1;
    cc::CCRefPtr<cc::CCSprite> m_Sparkle2;
    cc::CCRefPtr<cc::CCSprite> m_Sparkle3;
};
