#pragma once

#include "Battle/BattleNodeLoader.h"
#include "base_nodes/CCNode.h"
#include "CCBReader/CCNodeLoader.h"

namespace cc {
class CCSprite;
}

// The head-up display's row of buff icons: one each for the attack, defence and speed
// pick-ups the player's line carries, centred in a row; an icon blinks away in the last
// three seconds of its buff and goes when the buff ends.
class PlayerInfoControl : public cc::CCNode {
public:
    static constexpr int kBlinkActionTag = 123;
    static constexpr float kBlinkFrom = 3.0f;
    static constexpr float kBlinkTime = 2.9f;
    static constexpr unsigned int kBlinks = 6;

    static PlayerInfoControl* create();
    static const char* className() { return "PlayerInfoControl"; }

    bool init() override;
    void onEnter() override;
    // One display step from the player's team as the team manager holds it.
    void update(float dt) override;
    // Bring one icon in line with its buff; true when it was added or removed.
    bool updateAttackBuff(bool active);
    bool updateDefenceBuff(bool active);
    bool updateSpeedBuff(bool active);
    void updateBuffAnimation(cc::CCSprite* icon, float left);

    float m_AttackLeft = 0.0f;
    float m_DefenceLeft = 0.0f;
    float m_SpeedLeft = 0.0f;

private:
    bool updateBuff(int tag, const char* frame, bool active, float left);
    void layOutIcons();
};

typedef BattleNodeLoader<PlayerInfoControl, cc::extension::CCNodeLoader> PlayerInfoControlLoader;
