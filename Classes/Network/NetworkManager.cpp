#include "Network/NetworkManager.h"

#include <algorithm>

#include "Network/GameCenterNetworkTask.h"
#include "Network/NetworkTaskParameter.h"

NetworkErrorHandler* NetworkManager::s_errorHandler = nullptr;

NetworkManager* NetworkManager::sharedManager()
{
    static NetworkManager* s_manager = new NetworkManager();
    return s_manager;
}

NetworkManager::~NetworkManager() { removeAllTask(); }

NetworkTask* NetworkManager::createTask(NetworkTaskType type, NetworkTaskParameter* parameter,
                                        NetworkTaskResponder* responder, bool startNow)
{
    return addTask(new NetworkTask(), type, parameter, responder, startNow);
}

NetworkTask* NetworkManager::addTask(NetworkTask* task, NetworkTaskType type, NetworkTaskParameter* parameter,
                                     NetworkTaskResponder* responder, bool startNow)
{
    task->setManager(this);
    task->setType(type);
    task->setParameter(parameter);
    task->setResponder(responder);
    m_tasks.push_back(task);
    if (startNow)
        task->start();
    return task;
}

NetworkTask* NetworkManager::getTaskByTag(int tag) const
{
    for (NetworkTask* task : m_tasks)
        if (task->getTag() == tag)
            return task;
    return nullptr;
}

NetworkTask* NetworkManager::getTaskByID(unsigned int id) const
{
    for (NetworkTask* task : m_tasks)
        if (task->getTaskID() == id)
            return task;
    return nullptr;
}

void NetworkManager::removeTask(NetworkTask* task)
{
    auto found = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (found == m_tasks.end())
        return;
    m_tasks.erase(found);
    if (task->m_inResponder) {
        // Its taskFinished is still on the stack and deletes it on the way out.
        task->m_manager = nullptr;
        task->m_deleteWhenFinished = true;
        return;
    }
    delete task;
}

void NetworkManager::removeTaskByTag(int tag)
{
    std::vector<NetworkTask*> tagged;
    for (NetworkTask* task : m_tasks)
        if (task->getTag() == tag)
            tagged.push_back(task);
    for (NetworkTask* task : tagged)
        removeTask(task);
}

void NetworkManager::removeResponder(NetworkTaskResponder* responder)
{
    for (NetworkTask* task : m_tasks)
        if (task->getResponder() == responder)
            task->setResponder(nullptr);
}

void NetworkManager::removeAllTask()
{
    std::vector<NetworkTask*> tasks = m_tasks;
    for (NetworkTask* task : tasks)
        removeTask(task);
}

NetworkTask* NetworkManager::getPlatformAuth(QUV_PLATFORM platform, NetworkTaskResponder* responder)
{
    BindAccountTaskParameter* parameter = new BindAccountTaskParameter();
    parameter->platform = platform;
    NetworkTask* task = platform == QUV_PLATFORM_GAMECENTER ? new GameCenterNetworkTask() : new NetworkTask();
    return addTask(task, 4, parameter, responder, true);
}

NetworkTask* NetworkManager::delayBindAccount(QUV_PLATFORM platform, const char* uid, const char* nickname, bool force,
                                              NetworkTaskResponder* responder)
{
    BindAccountTaskParameter* parameter = new BindAccountTaskParameter();
    parameter->platform = platform;
    parameter->uid = uid ? uid : "";
    parameter->nickname = nickname ? nickname : "";
    parameter->force = force;
    return createTask(3, parameter, responder, false);
}
