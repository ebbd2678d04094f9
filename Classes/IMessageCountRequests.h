#pragma once

class GameMessageManager;

// The four count requests behind the badges (tasks 20, 21, 22 and 108 of the task
// layer); each answers with GameMessageManager::countRequestFinished.
class IMessageCountRequests {
public:
    virtual ~IMessageCountRequests() {}

    virtual void getSystemMessageCount(GameMessageManager* responder) = 0;
    virtual void getUnacceptedPowerMessageCount(GameMessageManager* responder) = 0;
    virtual void getJXLMessageCount(GameMessageManager* responder) = 0;
    virtual void getRewardMessageCount(GameMessageManager* responder) = 0;
};
