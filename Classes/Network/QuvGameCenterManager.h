#pragma once

#include <string>

#include "Network/IGameCenter.h"
#include "Network/ObserverBase.h"

// The platform's Game Center layer as the game sees it: one target hears its results,
// always on the main thread and never inside the call that asked.
class GameCenterPlatform {
public:
    virtual ~GameCenterPlatform() {}
    // Null clears the target; results then go nowhere.
    virtual void setTarget(IGameCenter* target) = 0;
    virtual void authenticateLocalUser() = 0;
};

// Relays Game Center results to observers by message: 0 the local player's
// authentication, 1 a score report. Without a platform an authentication is answered
// as failed on a later frame, so no sign-in waits for ever.
class QuvGameCenterManager : public ObserverBase, public IGameCenter {
public:
    enum { kMessageAuthLocalUser = 0, kMessageReportScore = 1 };

    static QuvGameCenterManager* sharedManager();

    // Not owned; the manager becomes its target. Null: no platform.
    static void setPlatform(GameCenterPlatform* platform);

    // Registers the target (when not null) under message 0, then asks the platform.
    void authenticateLocalUser(TargetBase* target);

    void GCCallbackGameCenterAuthLocalUser(bool ok, const std::string& playerId) override;
    void GCCallbackGameCenterReportScore(bool ok) override;

private:
    QuvGameCenterManager();
    ~QuvGameCenterManager() override;

    static GameCenterPlatform* s_platform;
};
