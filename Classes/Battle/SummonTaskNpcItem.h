#pragma once

#include "Battle/SummonNpcItem.h"

// A task character to rescue: it fades in for a second, during which it cannot be
// taken, and never expires.
class SummonTaskNpcItem : public SummonNpcItem {
public:
    static SummonTaskNpcItem* create();
    // The task character of the model, fading in.
    static SummonTaskNpcItem* createForTask(unsigned int npcId);

    // Only the fade-in: a task pick-up neither expires, blinks nor flies.
    void update(float dt) override;
    void handleInvincible();
    bool isInvincible() const { return m_Invincible; }
    void setSelfOpacity(unsigned char opacity);
    void updateInvincibleState(float dt);

    bool m_Invincible = false;
    float m_InvincibleTime = 0.0f;
};
