#pragma once

#include <cstdint>

// The signed-in player's account state as the server last reported it.
class GameAchievement {
public:
    // Group bonuses of the account: flat values and fractions (0.05 is 5 %), applied to
    // the heroes of the fight team.
    uint32_t m_GroupsAttack = 0;
    uint32_t m_GroupsDefense = 0;
    uint32_t m_GroupsLife = 0;
    float m_GroupsAttackPercent = 0.0f;
    float m_GroupsDefensePercent = 0.0f;
    float m_GroupsLifePercent = 0.0f;
};
