#pragma once

#include <vector>

#include "Network/NetworkTaskResponder.h"

class IAlertPresenter;
class NetworkError;

enum GameMessageType {
    kGameMessageSystem = 0,  // unread system messages
    kGameMessagePower = 1,   // stamina gifts of friends not yet accepted
    kGameMessageReward = 2,  // rewards not yet received
    kGameMessageJXL = 3,     // hero-collection-book groups that can be activated
};

// Told which count changed.
class GameMessageObserver {
public:
    virtual ~GameMessageObserver() {}
    virtual void gameMessageDidChange(GameMessageType) {}
};

// The counts behind the badges of the home menu's main buttons, asked of the game
// server and kept for the life of the program (they survive log-out).
class GameMessageManager : public NetworkTaskResponder {
public:
    // Task types of the count requests.
    enum { kTaskSystemCount = 20, kTaskPowerCount = 21, kTaskJXLCount = 22, kTaskRewardCount = 108 };

    static GameMessageManager* sharedManager();
    // Deletes the one manager; the next use makes a fresh one.
    static void purgeSharedManager();

    void updateSystemMessage();
    void updateUnacceptedPowerMessage();
    void updateJXLMessage();
    void updateRewardMessage();
    // The reply of one of the four requests; other task types are ignored.
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    // In registration order, each once; observers remove themselves before they go.
    void addObserver(GameMessageObserver* observer);
    void removeObserver(GameMessageObserver* observer);

    // Each stores the count and tells every observer, changed or not.
    void setSystemMessageCount(int count);
    void setUnacceptedPowerMessageCount(int count);
    void setRewardMessageCount(int count);
    void setJXLTotalMessageCount(int count);

    int getSystemMessageCount() const { return m_SystemCount; }
    int getUnacceptedPowerMessageCount() const { return m_PowerCount; }
    int getRewardMessageCount() const { return m_RewardCount; }
    // The count the book's badge shows: the total when the second volume is open, else
    // the first volume's when that is open, else 0.
    int getJXLAvailableMessageCount() const;
    int getJXLHMZLMessageCount() const { return m_JXLFirstVolumeCount; }
    int getJXLQXGJMessageCount() const { return m_JXLSecondVolumeCount; }
    // A group was activated: the volume's count and the total go down by one, not below
    // 0; nobody is told.
    void activateOneHMZL();
    void activateOneQXGJ();

    // The alert, installed by the game flow (not owned).
    void setAlertPresenter(IAlertPresenter* alerts) { m_Alerts = alerts; }

private:
    GameMessageManager() = default;
    void notify(GameMessageType type);
    void alertFailure(const char* title, const NetworkError& error);

    std::vector<GameMessageObserver*> m_Observers;
    int m_SystemCount = 0;
    int m_PowerCount = 0;
    int m_RewardCount = 0;
    int m_JXLTotalCount = 0;
    int m_JXLFirstVolumeCount = 0;
    int m_JXLSecondVolumeCount = 0;
    IAlertPresenter* m_Alerts = nullptr;
};
