/*
 * Builds the battle record and creates its invasion-wave info the first time it is asked for.
 */
#include "Battle/BattleInfo.h"

#include "Battle/NanmanNpcsInfo.h"

BattleInfo::BattleInfo() {}

BattleInfo::~BattleInfo() {}

NanmanNpcsInfo* BattleInfo::getValidNMRQInfo()
{
    if (!m_NanmanNpcsInfo)
        m_NanmanNpcsInfo.reset(NanmanNpcsInfo::create());
    return m_NanmanNpcsInfo.get();
}
