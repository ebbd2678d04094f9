/*
 * Adapts the wrapper's delegate answers to one IGameCenter target, and answers sign-in itself when
 * the platform lacks the service.
 */
#include "GameCenterManagerDelegateImp.h"

#include "MainQueue.h"

GameCenterManagerDelegateImp* GameCenterManagerDelegateImp::sharedManager()
{
    static GameCenterManagerDelegateImp* s_instance = new GameCenterManagerDelegateImp();
    return s_instance;
}

// Registering as the wrapper's delegate routes its answers to the overrides here.
GameCenterManagerDelegateImp::GameCenterManagerDelegateImp() { m_gameCenterManager.setDelegate(this); }

void GameCenterManagerDelegateImp::authenticateLocalUser()
{
    if (GameCenterManager::isGameCenterAvailable()) {
        m_gameCenterManager.authenticateLocalUser();
        return;
    }
    // Without the service a sign-in is answered as failed, so none waits for ever.
    postOnMainQueue(1, [this] { processGameCenterAuth("The game service is not available."); });
}

void GameCenterManagerDelegateImp::processGameCenterAuth(const std::string& error)
{
    // Without a target the result is dropped. Success means an empty error, and the id is read
    // when the answer arrives.
    if (m_target)
        m_target->GCCallbackGameCenterAuthLocalUser(error.empty(), getGameCenterID());
}

void GameCenterManagerDelegateImp::scoreReported(const std::string& error)
{
    if (m_target)
        m_target->GCCallbackGameCenterReportScore(error.empty());
}
