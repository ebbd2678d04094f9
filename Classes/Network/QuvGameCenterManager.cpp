/*
 * A lazily created shared manager stands between one GameCenterPlatform and the targets waiting on
 * its results. Whichever of setPlatform and sharedManager runs second makes the manager the
 * platform's target, so either order works. authenticateLocalUser registers the caller under its
 * message type before starting the request, and each platform callback is relayed to the observers
 * of that type.
 */
#include "Network/QuvGameCenterManager.h"

#include "Helper/DeferredCalls.h"

GameCenterPlatform* QuvGameCenterManager::s_platform = nullptr;

namespace {
QuvGameCenterManager* s_sharedInstance = nullptr;
}

QuvGameCenterManager* QuvGameCenterManager::sharedManager()
{
    if (!s_sharedInstance)
        s_sharedInstance = new QuvGameCenterManager();
    return s_sharedInstance;
}

QuvGameCenterManager::QuvGameCenterManager()
{
    if (s_platform)
        s_platform->setTarget(this);
}

QuvGameCenterManager::~QuvGameCenterManager()
{
    if (s_platform)
        s_platform->setTarget(nullptr);
}

void QuvGameCenterManager::setPlatform(GameCenterPlatform* platform)
{
    // The platform replaced is not called: it may be gone already.
    s_platform = platform;
    // Before sharedManager has run there is no instance yet; the constructor does the hooking
    // later.
    if (s_platform && s_sharedInstance)
        s_platform->setTarget(s_sharedInstance);
}

void QuvGameCenterManager::authenticateLocalUser(TargetBase* target)
{
    // A null target still starts the request; it just registers nobody.
    if (target)
        addObserver(target, kMessageAuthLocalUser);
    if (s_platform) {
        s_platform->authenticateLocalUser();
        return;
    }
    // With no platform the request still ends, as a failure with an empty player id, handed to
    // DeferredCalls rather than relayed inside this call.
    DeferredCalls::sharedDeferredCalls()->post([] { sharedManager()->GCCallbackGameCenterAuthLocalUser(false, ""); });
}

void QuvGameCenterManager::GCCallbackGameCenterAuthLocalUser(bool ok, const std::string& playerId)
{
    relayToObservers<IGameCenter>(kMessageAuthLocalUser, [ok, &playerId](IGameCenter* observer) {
        observer->GCCallbackGameCenterAuthLocalUser(ok, playerId);
    });
}

void QuvGameCenterManager::GCCallbackGameCenterReportScore(bool ok)
{
    relayToObservers<IGameCenter>(kMessageReportScore,
                                  [ok](IGameCenter* observer) { observer->GCCallbackGameCenterReportScore(ok); });
}
