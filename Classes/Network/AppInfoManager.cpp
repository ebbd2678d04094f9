/*
 * Provides the single AppInfoManager, created on first call and never freed.
 */
#include "Network/AppInfoManager.h"

AppInfoManager* AppInfoManager::getInstance()
{
    static AppInfoManager* s_instance = new AppInfoManager();
    return s_instance;
}
