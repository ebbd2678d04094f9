#pragma once

#include <string>

#include "Network/IGameCenter.h"
#include "Network/ObserverBase.h"

// The platform's Game Center sign-in. The desktop has none: without a service every
// authentication is answered as failed.
class GameCenterService {
public:
    virtual ~GameCenterService() {}
    // Whether the local player is signed in, with its player id.
    virtual bool authenticateLocalUser(std::string& playerId) = 0;
};

// Authenticates the local player for an observer and answers it on a later frame.
class QuvGameCenterManager : public ObserverBase {
public:
    static QuvGameCenterManager* sharedManager();

    // Not owned; null restores the desktop's answer (failed).
    static void setService(GameCenterService* service) { s_service = service; }

    void authenticateLocalUser(IGameCenter* observer);

private:
    static GameCenterService* s_service;
};
