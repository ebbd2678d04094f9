#pragma once

class NetworkTask;
class NetworkTaskResult;

// Where the task layer hands replies that concern the whole session, after the
// task's own responder: the flow controller implements it.
class NetworkErrorHandler {
public:
    virtual ~NetworkErrorHandler() {}

    // Status 401: the server no longer knows the session.
    virtual void handleNetworkErrorForSessionInvalidate(NetworkTask* task, NetworkTaskResult* result) = 0;
    // Status 410: the server no longer accepts this version of the client.
    virtual void handleNetworkErrorForVersionUnsupported(NetworkTask* task, NetworkTaskResult* result) = 0;
    // The server itself answered a request (NetworkTask::isServersAnswer), after the
    // task's responder.
    virtual void handleServerAnswered() {}
    // A request of the operation (QuvMessageType) that may have been applied ended with no
    // reply of it applied (NetworkTaskResult::mayHaveApplied), after the task's responder:
    // what it may have changed is to be fetched again, at once when `answered` (the server
    // said it did it, 2xx), otherwise once the server answers again.
    virtual void handleMayHaveApplied(int messageType, bool answered) { (void)messageType, (void)answered; }
};
