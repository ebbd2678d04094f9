/*
 * Frees the rewards and settlement model this award owns.
 */
#include "BattleAward.h"

#include "JiesuanModel.h"
#include "Reward.h"

BattleAward::~BattleAward()
{
    for (Reward* reward : m_Rewards)
        delete reward;
    m_Rewards.clear();
    delete m_Jiesuan;
}
