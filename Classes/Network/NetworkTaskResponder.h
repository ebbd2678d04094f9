#pragma once

class NetworkTask;
class NetworkTaskResult;

// Receives the outcome of the tasks it starts. A responder that goes away while its
// tasks are in flight is detached from them: they finish without calling it.
class NetworkTaskResponder {
public:
    virtual ~NetworkTaskResponder();

    // Called once per task, when it ends; the result lives only during the call.
    virtual void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result);
};
