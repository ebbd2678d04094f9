/*
 * Keeps one GameMessageManager that holds the counts of the system, power, JXL and reward messages
 * and tells its observers when one changes. Each update call asks m_Requests for a count and
 * passes this as the receiver. countRequestFinished sorts a reply by task type and either stores
 * the count through the matching setter or reports the failure. Each setter stores its count and
 * then notifies. The JXL count that is available also depends on which feature GameDataManager
 * allows.
 */
#include "GameMessageManager.h"

#include <algorithm>

#include "GameDataManager.h"
#include "IAlertPresenter.h"
#include "IMessageCountRequests.h"
#include "platform/CCCommon.h"
#include "platform/CCImage.h"

using cc::CCLog;

namespace {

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
    s_SharedManager = nullptr;
}

// Does nothing until m_Requests is set. The same holds for the other update calls.
void GameMessageManager::updateSystemMessage()
{
    if (m_Requests)
        m_Requests->getSystemMessageCount(this);
}

void GameMessageManager::updateUnacceptedPowerMessage()
{
    if (m_Requests)
        m_Requests->getUnacceptedPowerMessageCount(this);
}

void GameMessageManager::updateJXLMessage()
{
    if (m_Requests)
        m_Requests->getJXLMessageCount(this);
}

void GameMessageManager::updateRewardMessage()
{
    if (m_Requests)
        m_Requests->getRewardMessageCount(this);
}

// The alert text is the title followed by the reply's errorText. Nothing is shown when no
// presenter is set.
void GameMessageManager::alertFailure(const char* title, const CountReply& reply)
{
    if (m_Alerts)
        m_Alerts->showAlert(std::string(title) + reply.errorText, 1, cc::kCCTextAlignmentCenter);
}

void GameMessageManager::countRequestFinished(const CountReply& reply)
{
    switch (reply.taskType) {
    case kTaskSystemCount:
        // System and JXL replies fail on `failed` and keep their old count. Power and reward
        // replies fail on any status other than 200, and they reset the count to 0, which notifies
        // observers, before reporting.
        if (reply.failed) {
            alertFailure("获取系统消息数量失败", reply);
            return;
        }
        CCLog("获取系统消息数量成功,共%d条", reply.count);
        setSystemMessageCount(reply.count);
        break;
    case kTaskPowerCount:
        if (reply.statusCode != 200) {
            setUnacceptedPowerMessageCount(0);
            alertFailure("获取体力消息数量失败", reply);
            return;
        }
        CCLog("获取体力消息数量成功,共%d条", reply.count);
        setUnacceptedPowerMessageCount(reply.count);
        break;
    case kTaskJXLCount:
        if (reply.failed) {
            alertFailure("获取将星录消息数量失败", reply);
            return;
        }
        CCLog("获取将星录消息数量成功,共%d条", reply.count);
        // Set before the total so that observers told of the change already see both volume
        // counts.
        m_JXLFirstVolumeCount = reply.firstVolume;
        m_JXLSecondVolumeCount = reply.secondVolume;
        setJXLTotalMessageCount(reply.count);
        break;
    case kTaskRewardCount:
        if (reply.statusCode != 200) {
            setRewardMessageCount(0);
            // Unlike the other failures, a reward failure is only logged and raises no alert.
            CCLog("获取奖励消息数量失败:%d", reply.errorCode);
            return;
        }
        setRewardMessageCount(reply.count);
        break;
    default:
        break;
    }
}

void GameMessageManager::addObserver(GameMessageObserver* observer)
{
    // Null and duplicate observers are ignored, so each observer is told only once per change.
    if (observer && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void GameMessageManager::removeObserver(GameMessageObserver* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

void GameMessageManager::notify(GameMessageType type)
{
    // Iterates over a copy so that observers may add or remove observers while being told. One
    // added during this round is first told on the next change.
    const std::vector<GameMessageObserver*> snapshot = m_Observers;
    for (GameMessageObserver* observer : snapshot) {
        // One removed by an earlier observer of this round is not told.
        if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
            observer->gameMessageDidChange(type);
    }
}

// Notifies even when the count is unchanged.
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
    // Second-volume access gives the whole total, first-volume access only the first volume, and
    // neither gives 0. With counts of 3, 2 and a total of 5, the three cases give 5, 3 and 0.
    if (data->canUseFeature(kFeatureJXLSecondVolume))
        return m_JXLTotalCount;
    if (data->canUseFeature(kFeatureJXLFirstVolume))
        return m_JXLFirstVolumeCount;
    return 0;
}

namespace {

// Never goes below zero: 2 becomes 1 and 0 stays 0.
void lowerByOne(int& count)
{
    count = count > 0 ? count - 1 : 0;
}

} // namespace

// Lowers the volume's own count and the total together. No observer is notified.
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
