#pragma once

#include "Network/IGameCenter.h"
#include "Network/NetworkTask.h"

// Platform sign-in (type 4), or the sign-in before a bind (type 3), with Game Center.
class GameCenterNetworkTask : public NetworkTask, public IGameCenter {
public:
    void start() override;
    void unregisterObserver() override;
    void GCCallbackGameCenterAuthLocalUser(bool ok, const std::string& playerId) override;
};
