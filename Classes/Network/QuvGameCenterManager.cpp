#include "Network/QuvGameCenterManager.h"

#include "Helper/DeferredCalls.h"

GameCenterService* QuvGameCenterManager::s_service = nullptr;

QuvGameCenterManager* QuvGameCenterManager::sharedManager()
{
    static QuvGameCenterManager* s_manager = new QuvGameCenterManager();
    return s_manager;
}

void QuvGameCenterManager::authenticateLocalUser(IGameCenter* observer)
{
    if (!observer)
        return;
    TargetBase* target = observer;
    addObserver(target, 0);
    std::string playerId;
    const bool ok = s_service && s_service->authenticateLocalUser(playerId);
    const uint64_t serial = target->targetSerial();
    DeferredCalls::sharedDeferredCalls()->post([target, serial, ok, playerId] {
        QuvGameCenterManager* manager = sharedManager();
        if (!manager->isObserving(target, 0) || target->targetSerial() != serial)
            return;
        if (IGameCenter* gameCenter = dynamic_cast<IGameCenter*>(target))
            gameCenter->GCCallbackGameCenterAuthLocalUser(ok, ok ? playerId : std::string());
    });
}
