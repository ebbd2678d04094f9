#pragma once

#include <vector>

class Reward;
class JiesuanModel;

// The rewards and the settlement of one battle; owns both.
class BattleAward {
public:
    BattleAward() = default;
    ~BattleAward();
    BattleAward(const BattleAward&) = delete;
    BattleAward& operator=(const BattleAward&) = delete;

    std::vector<Reward*> m_Rewards;
    JiesuanModel* m_Jiesuan = nullptr;
};
