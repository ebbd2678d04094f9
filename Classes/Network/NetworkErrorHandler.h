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
};
