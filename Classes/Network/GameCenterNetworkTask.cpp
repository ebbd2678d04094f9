/*
 * Runs a Game Center sign-in as a network task. start logs the task and hands it to the Game
 * Center manager, which calls back into this object. The callback then either continues a type 3
 * task into its bind or finishes the task with a bind result.
 */
#include "Network/GameCenterNetworkTask.h"

#include "Network/LogMask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvGameCenterManager.h"
#include "platform/CCCommon.h"

using cc::CCLog;

void GameCenterNetworkTask::start()
{
    CCLog("<================== NetworkTaskStart:%u", getTaskID());
    if (getParameter())
        getParameter()->printParam();
    QuvGameCenterManager::sharedManager()->authenticateLocalUser(this);
}

void GameCenterNetworkTask::unregisterObserver()
{
    QuvGameCenterManager::sharedManager()->removeObserver(this);
}

void GameCenterNetworkTask::GCCallbackGameCenterAuthLocalUser(bool ok, const std::string& playerId)
{
    CCLog("game center auth %s", ok ? "OK" : "failed");
    // The player id becomes the sign-in uid.
    CCLog("uid: %s", maskForLog(playerId).c_str());
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(getParameter());
    // A type 3 task with a bind parameter keeps going: the platform's player id is stored in the
    // parameter and the bind is started instead of finishing here.
    if (getType() == 3 && ok && parameter) {
        parameter->uid = playerId;
        startBind(false);
        return;
    }
    BindAccountTaskResult result;
    // Success needs both the platform's ok and a bind parameter, so a failed type 3 sign-in also
    // finishes here as a failure.
    result.setResult(ok && parameter, 0);
    if (parameter)
        result.platform = parameter->platform;
    // Only a type 4 sign-in hands the player id back in the result.
    if (getType() == 4)
        result.uid = playerId;
    taskFinished(&result);
}
