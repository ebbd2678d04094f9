#pragma once

#include <string>
#include <vector>

#include "Network/NetworkTask.h"
#include "Network/QuvPlatform.h"

class NetworkErrorHandler;
class NetworkTaskParameter;
class NetworkTaskResponder;

// The registry of live tasks and the starters screens call. Owns its tasks from
// creation until they finish. Main thread only.
class NetworkManager {
public:
    static NetworkManager* sharedManager();
    virtual ~NetworkManager();

    // Registers a new task of the type (taking the parameter), then starts it when asked.
    NetworkTask* createTask(NetworkTaskType type, NetworkTaskParameter* parameter, NetworkTaskResponder* responder,
                            bool startNow);
    // The same for a task built by the caller (a subclass); the manager takes it.
    NetworkTask* addTask(NetworkTask* task, NetworkTaskType type, NetworkTaskParameter* parameter,
                         NetworkTaskResponder* responder, bool startNow);

    // The oldest task with the tag, or null.
    NetworkTask* getTaskByTag(int tag) const;
    NetworkTask* getTaskByID(unsigned int id) const;
    const std::vector<NetworkTask*>& getTasks() const { return m_tasks; }

    // Deletes a registered task; anything else is ignored. A task whose responder is
    // being told is deleted once that call returns.
    void removeTask(NetworkTask* task);
    void removeTaskByTag(int tag);
    // Detaches the responder from its tasks, which stay registered.
    void removeResponder(NetworkTaskResponder* responder);
    void removeAllTask();

    // Who handles refused sessions and versions (the flow controller); may be null.
    static void setErrorHandler(NetworkErrorHandler* handler) { s_errorHandler = handler; }
    static NetworkErrorHandler* getErrorHandler() { return s_errorHandler; }

    // Platform sign-in (type 4): a Game Center task for platform 3, else a social one.
    NetworkTask* getPlatformAuth(QUV_PLATFORM platform, NetworkTaskResponder* responder);
    // A bind task (type 3), not started: the caller starts it, or binds with startBind.
    NetworkTask* delayBindAccount(QUV_PLATFORM platform, const char* uid, const char* nickname, bool force,
                                  NetworkTaskResponder* responder);

private:
    NetworkManager() {}
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    static NetworkErrorHandler* s_errorHandler;
    std::vector<NetworkTask*> m_tasks;
};
