/*
 * Stores the system settings, then flushes the shared user defaults.
 */
#include "Data/GameConfig.h"

#include "support/user_default/CCUserDefault.h"

void GameConfig::store()
{
    m_SystemConfig.store();
    cc::CCUserDefault::sharedUserDefault()->flush();
}
