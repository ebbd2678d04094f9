#pragma once

class NetworkTaskResponder;

// What the game data manager asks of the game-server client: the task that clears a
// stage's daily challenge count (task 56 of the task table).
class IGameServerClient {
public:
    virtual ~IGameServerClient() {}

    virtual void resetAnabasisChallengeTimes(NetworkTaskResponder* responder, int chapter, int stage,
                                             int difficulty) = 0;
};
