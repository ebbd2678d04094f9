#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Reward;

// The settlement of one finished battle as the result screens show it.
class JiesuanModel {
public:
    JiesuanModel() = default;
    virtual ~JiesuanModel() {}
    JiesuanModel(const JiesuanModel&) = default;
    JiesuanModel& operator=(const JiesuanModel&) = default;

    // Appends a reward; the settlement refers to it and never deletes it.
    void addReward(Reward* reward) { m_Rewards.push_back(reward); }

    int64_t m_FightCopper = 0;
    int64_t m_StageCopper = 0;
    int64_t m_PrestigeGained = 0;
    int64_t m_PrestigeTotal = 0;
    int64_t m_PlayerLevel = 0;
    uint64_t m_CombatPower = 0;
    int64_t m_PillsGained = 0;
    uint64_t m_LevelNeed = 0;  // experience the player's level needs
    int m_FriendshipGained = 0;
    std::string m_ReinforcementText;
    std::string m_Result;  // the stage result word, such as "perfect"
    std::vector<Reward*> m_Rewards;
};
