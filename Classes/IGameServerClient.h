#pragma once

#include <string>

class NetworkTaskResponder;

// What the game data manager asks of the game-server client: the task that clears a
// stage's daily challenge count, and the cached login identity.
class IGameServerClient {
public:
    virtual ~IGameServerClient() {}

    virtual void resetAnabasisChallengeTimes(NetworkTaskResponder* responder, int chapter, int stage,
                                             int difficulty) = 0;
    // Sets and writes the login identity (platform, uid, nickname).
    virtual void cacheLoginData(int platform, const std::string& uid, const std::string& nickname) = 0;
};
