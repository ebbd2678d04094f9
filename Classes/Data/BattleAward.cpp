/*
 * On destruction, deletes every owned reward, then the settlement.
 */
#include "Data/BattleAward.h"

#include "Data/JiesuanModel.h"
#include "Data/Reward.h"

BattleAward::~BattleAward()
{
    for (Reward* reward : m_Rewards)
        delete reward;
    m_Rewards.clear();
    delete m_Jiesuan;
}
