#pragma once

#include <string>

#include "Network/TargetBase.h"

// What the Game Center sign-in calls back.
class IGameCenter : public virtual TargetBase {
public:
    ~IGameCenter() override {}

    virtual void GCCallbackGameCenterAuthLocalUser(bool /*ok*/, const std::string& /*playerId*/) {}
    virtual void GCCallbackGameCenterReportScore(bool /*ok*/) {}
};
