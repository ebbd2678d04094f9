#pragma once

#include "base_nodes/CCNode.h"

// The banner shown when a battle's outcome is decided: hidden for 0.5 s, then shown for
// 2.0 s, then its callback. The scene waits for it before the battle ends. The screens
// derive their pictured banner from it; this one keeps the timing only.
class BattleFinishBanner : public cc::CCNode {
public:
    enum Type { kWin = 0, kEnd = 1, kLose = 2 };
    static constexpr float kPrepareTime = 0.5f;
    static constexpr float kShowTime = 2.0f;

    static BattleFinishBanner* create();

    virtual void setControlType(int type) { m_Type = type; }
    int getControlType() const { return m_Type; }
    // Called when the animation ends (not retained).
    void setAnimationFinishCallFunc(cc::CCObject* target, cc::SEL_CallFunc selector);
    virtual void playAnimation();
    bool isPlayingAnimation() const { return m_Playing; }
    void resetPlayingAnimationState() { m_Playing = false; }

protected:
    // The pictures of the 2.0 s the banner shows; the built-in banner has none.
    virtual void animate() {}

private:
    void animationDidFinish();

    int m_Type = kWin;
    bool m_Playing = false;
    cc::CCObject* m_Target = nullptr;
    cc::SEL_CallFunc m_Selector = nullptr;
};
