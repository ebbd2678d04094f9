#pragma once

#include "Battle/GameObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCSprite;
}

// The small bar above a unit's head: shown when its health changes, hidden with a fade
// after a quiet spell. The fill shrinks from the right.
class HealthBar : public GameObject {
public:
    enum HealthColor { kHealthColorPlain = 0, kHealthColorGreen = 1 };

    static HealthBar* create(HealthColor color);
    HealthBar();
    ~HealthBar() override;

    virtual bool init(HealthColor color);
    // While visible, counts the time since it was last shown.
    void update(float dt) override;

    void setHealthRate(float rate);
    float getHealthRate() const { return m_Rate; }
    void show();
    // Fades out over 1 s, then hides; nothing while already fading.
    void hide();
    void fadeOutAnimationDidFinished();
    bool shouldHide() const { return m_HideDelay <= m_ShownTime; }
    bool isFading() const { return m_Fading; }
    cc::CCSprite* getFill() const { return m_Fill.get(); }

private:
    using GameObject::init;

    float m_Rate = 1.0f;
    cc::CCRefPtr<cc::CCSprite> m_Background;
    cc::CCRefPtr<cc::CCSprite> m_Fill;
    float m_FullRectWidth = 0.0f;
    cc::CCSize m_FullSize;
    float m_ShownTime = 0.0f;
    float m_HideDelay = 3.0f;
    bool m_Fading = false;
};
