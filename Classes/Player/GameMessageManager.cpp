/*
 * Keeps the four badge counts the home menu shows and tells registered observers when one is
 * stored. Each update method sends a count request with the manager as its responder, and
 * networkTaskDidFinished sorts the reply by task type and stores the count through the matching
 * setter, which then notifies observers of that message type. The one instance is made lazily by
 * sharedManager and dropped by purgeSharedManager, taking its observers and counts with it. The
 * hero-book count is kept as a total and two volume counts; getJXLAvailableMessageCount picks one
 * by the features GameDataManager reports as usable, and the activate methods lower them locally
 * without a request.
 */
#include "Player/GameMessageManager.h"

#include <algorithm>

#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "platform/CCCommon.h"
#include "platform/CCImage.h"
#include "Player/GameDataManager.h"
#include "Player/IAlertPresenter.h"

using cc::CCLog;

namespace {

// The lazily made instance; null before the first sharedManager call and after each purge.
GameMessageManager* s_SharedManager = nullptr;

} // namespace

GameMessageManager* GameMessageManager::sharedManager()
{
    if (!s_SharedManager)
        s_SharedManager = new GameMessageManager();
    return s_SharedManager;
}

void GameMessageManager::purgeSharedManager()
{
    delete s_SharedManager;
    // Reset so the next sharedManager call builds a fresh manager with zero counts and no
    // observers or alert presenter.
    s_SharedManager = nullptr;
}

void GameMessageManager::updateSystemMessage()
{
    // The reply comes back to networkTaskDidFinished through this responder; nothing is stored
    // here.
    NetworkManager::sharedManager()->getSystemMessageCount(this);
}

void GameMessageManager::updateUnacceptedPowerMessage()
{
    NetworkManager::sharedManager()->getUnacceptedPowerMessageCount(this);
}

void GameMessageManager::updateJXLMessage()
{
    NetworkManager::sharedManager()->getJXLMessageCount(this);
}

void GameMessageManager::updateRewardMessage()
{
    NetworkManager::sharedManager()->getRewardMessageCount(this);
}

void GameMessageManager::alertFailure(const char* title, const NetworkError& error)
{
    // With no presenter installed the failure is dropped without an alert.
    if (m_Alerts)
        m_Alerts->showFailure(title, error);
}

namespace {

// "count" of a numbered reply; 0 without a usable one.
int replyCount(const NetworkTaskResult* result)
{
    const Json::Value* json = result->getJsonData();
    return json ? QuvJson::intOf(*json, "count") : 0;
}

} // namespace

void GameMessageManager::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // A reply without its task or result changes no count and notifies nobody.
    if (!task || !result)
        return;
    // Types 20 and 22 go by the failed flag and read their typed records; types 21 and
    // 108 go by the HTTP status and read the reply's "count".
    switch (task->getType()) {
    case kTaskSystemCount: {
        const auto* counted = dynamic_cast<const GetSystemMessageCountTaskResult*>(result);
        // A failed reply of type 20 or 22 keeps the stored count and notifies nobody, unlike types
        // 21 and 108, which store 0 and notify.
        if (result->isFailed() || !counted) {
            alertFailure("获取系统消息数量失败", result->getError());
            return;
        }
        CCLog("获取系统消息数量成功,共%d条", counted->count);
        setSystemMessageCount(counted->count);
        break;
    }
    case kTaskPowerCount: {
        if (result->getStatusCode() != 200) {
            setUnacceptedPowerMessageCount(0);
            alertFailure("获取体力消息数量失败", result->getError());
            return;
        }
        const int count = replyCount(result);
        CCLog("获取体力消息数量成功,共%d条", count);
        setUnacceptedPowerMessageCount(count);
        break;
    }
    case kTaskJXLCount: {
        const auto* counted = dynamic_cast<const GetJXLMessageCountTaskResult*>(result);
        if (result->isFailed() || !counted) {
            alertFailure("获取将星录消息数量失败", result->getError());
            return;
        }
        CCLog("获取将星录消息数量成功,共%d条", counted->data.count);
        // The volume counts are stored before the total's setter, so observers told of the change
        // already read the new volume counts.
        m_JXLFirstVolumeCount = counted->data.han;
        m_JXLSecondVolumeCount = counted->data.warlord;
        setJXLTotalMessageCount(counted->data.count);
        break;
    }
    case kTaskRewardCount:
        if (result->getStatusCode() != 200) {
            setRewardMessageCount(0);
            // This failure is only logged; no alert is shown.
            CCLog("获取奖励消息数量失败:%d", result->getErrorCode());
            return;
        }
        setRewardMessageCount(replyCount(result));
        break;
    default:
        break;
    }
}

void GameMessageManager::addObserver(GameMessageObserver* observer)
{
    // Null and already registered observers are ignored, so each is told at most once per change.
    if (observer && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void GameMessageManager::removeObserver(GameMessageObserver* observer)
{
    // Removes every entry of the pointer; an unregistered one leaves the list unchanged.
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

void GameMessageManager::notify(GameMessageType type)
{
    // Iterates a copy so observers may add or remove themselves inside the callback; one added
    // during this round is first told on the next change.
    const std::vector<GameMessageObserver*> snapshot = m_Observers;
    for (GameMessageObserver* observer : snapshot) {
        // One removed by an earlier observer of this round is not told.
        if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
            observer->gameMessageDidChange(type);
    }
}

void GameMessageManager::setSystemMessageCount(int count)
{
    m_SystemCount = count;
    notify(kGameMessageSystem);
}

void GameMessageManager::setUnacceptedPowerMessageCount(int count)
{
    m_PowerCount = count;
    notify(kGameMessagePower);
}

void GameMessageManager::setRewardMessageCount(int count)
{
    m_RewardCount = count;
    notify(kGameMessageReward);
}

void GameMessageManager::setJXLTotalMessageCount(int count)
{
    m_JXLTotalCount = count;
    notify(kGameMessageJXL);
}

int GameMessageManager::getJXLAvailableMessageCount() const
{
    GameDataManager* data = GameDataManager::sharedManager();
    // The second volume is checked first, so with both open the total is returned, not the first
    // volume's count.
    if (data->canUseFeature(kFeatureJXLSecondVolume))
        return m_JXLTotalCount;
    if (data->canUseFeature(kFeatureJXLFirstVolume))
        return m_JXLFirstVolumeCount;
    return 0;
}

namespace {

void lowerByOne(int& count)
{
    // For example 3 becomes 2, while 0 and any negative value become 0.
    count = count > 0 ? count - 1 : 0;
}

} // namespace

void GameMessageManager::activateOneHMZL()
{
    lowerByOne(m_JXLFirstVolumeCount);
    lowerByOne(m_JXLTotalCount);
}

void GameMessageManager::activateOneQXGJ()
{
    lowerByOne(m_JXLSecondVolumeCount);
    lowerByOne(m_JXLTotalCount);
}
