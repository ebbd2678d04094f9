#pragma once

#include <map>
#include <string>
#include <vector>

#include "Network/IQuvAPIHelper.h"
#include "Network/ISocialShare.h"

class NetworkManager;
class NetworkTaskParameter;
class NetworkTaskResponder;
class NetworkTaskResult;

// Task types 1 to 113: which server operation a task stands for.
typedef int NetworkTaskType;

// One server operation in flight: started by a NetworkManager starter, answered through
// the API client's callbacks, ended by taskFinished, which tells the responder and lets
// the manager delete the task.
class NetworkTask : public IQuvAPIHelper, public ISocialShare {
public:
    NetworkTask();
    ~NetworkTask() override;
    // Owns its parameter: a copy would delete it twice.
    NetworkTask(const NetworkTask&) = delete;
    NetworkTask& operator=(const NetworkTask&) = delete;

    NetworkTaskType getType() const { return m_type; }
    void setType(NetworkTaskType type) { m_type = type; }
    NetworkTaskParameter* getParameter() const { return m_parameter; }
    // Takes ownership.
    void setParameter(NetworkTaskParameter* parameter);
    NetworkTaskResponder* getResponder() const { return m_responder; }
    void setResponder(NetworkTaskResponder* responder) { m_responder = responder; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // 1 for the first task of the process, then one more for each; never reused.
    unsigned int getTaskID() const { return m_id; }
    NetworkManager* getManager() const { return m_manager; }
    void setManager(NetworkManager* manager) { m_manager = manager; }
    // Whether the task's answer is told to the error handler as the server answering
    // again (on by default). Off for a fetch made on that news, so that a server whose
    // answer cannot be read is not asked again and again.
    void setTellsServerAnswered(bool tells) { m_tellsServerAnswered = tells; }
    // A status the server itself gave in answer to the request: a gateway's 5xx says the
    // server is not there, and 410 refuses this client whatever it asks.
    static bool isServersAnswer(int status);

    void QuvCallbackSignIn(bool ok, int status, std::string uid) override;
    void QuvCallbackCreateAccount(bool ok, int status, std::string uid, bool created) override;
    void QuvCallbackGetAccountBaseInfo(bool ok, int status, std::map<std::string, std::string> info) override;
    void QuvCallbackUploadAccountData(bool ok, int status) override;
    void QuvCallbackGetAccountData(bool ok, int status, std::vector<char>* data) override;
    void QuvCallbackBind(bool ok, int status) override;
    void QuvCallbackUpdateSettings(bool ok, int status) override;
    void QuvCallbackGetSettings(bool ok, int status, SettingsData settings) override;
    void QuvCallbackGetPredefinedNickname(bool ok, int status, std::string nickname) override;
    void QuvCallbackUpdatePlayerInfo(bool ok, int status) override;
    void QuvCallbackDeleteCharacters(bool ok, int status) override;
    void QuvCallbackSendPowers(bool ok, int status) override;
    void QuvCallbackReceivePowers(bool ok, int status) override;
    void QuvCallbackGetBattleCharacterInfo(bool ok, int status, std::vector<CharacterInfo> characters) override;
    void QuvCallbackGetMessages(bool ok, int status, GetMessagesResult messages) override;
    void QuvCallbackDeleteMessage(bool ok, int status) override;
    void QuvCallbackGetMessagesCountWithoutHandle(bool ok, int status, GetMessagesCountWithoutHandleResult count) override;
    void QuvCallbackGetShopCharactersInfo(bool ok, int status, GetShopCharactersInfoResult info) override;
    void QuvCallbackRefreshShopCharactersInfo(bool ok, int status, RefreshShopCharactersInfoResult info) override;
    void QuvCallbackPointShopCharacter(bool ok, int status, PointShopCharacterResult draw) override;
    void QuvCallbackGetPowerInfo(bool ok, int status, GetPowerInfoResult info) override;
    void QuvCallbackBuyPower(bool ok, int status, BuyPowerResult bought) override;
    void QuvCallbackGetShopCharactersStateInfo(bool ok, int status, ShopCharactersStateResult state) override;
    void QuvCallbackSubmitCharactersListOpened(bool ok, int status) override;
    void QuvCallbackPointOneGroupCharacters(bool ok, int status, PointOneGroupCharactersResult draw) override;
    void QuvCallbackPointSeveralGroupsCharacters(bool ok, int status, PointSeveralGroupsCharactersResult draw) override;
    void QuvCallbackGetShopCoppersInfo(bool ok, int status, GetShopCoppersInfoResult info) override;
    void QuvCallbackDealShopCoppers(bool ok, int status, DealShopCoppersResult info) override;
    void QuvCallbackBuyChallengeTimes(bool ok, int status, BuyChallengeTimesResult bought) override;
    void QuvCallbackGetBuyAvailableChallengeTimes(bool ok, int status, GetBuyAvailableChallengeTimesResult price) override;
    void QuvCallbackGetSystemBroadcast(bool ok, int status, GetSystemBroadcastResult broadcast) override;
    void QuvCallbackGetCharacterModelIDs(bool ok, int status, GetCharacterModelIDsResult ids) override;
    void QuvCallbackGetGroupInfo(bool ok, int status, GetGroupInfoResult groups) override;
    void QuvCallbackActivateGroup(bool ok, int status) override;
    void QuvCallbackGetCanActivateGroupsCount(bool ok, int status, GetCanActivateGroupsCountResult count) override;
    void QuvCallbackGetPowerCountWithoutAccepting(bool ok, int status, GetPowerCountWithoutAcceptingResult count) override;
    void QuvCallbackResult(bool ok, NetworkErrorInfo* info, QuvMessageType type, Json::Value* reply) override;
    void QuvCallbackValuation(NetworkErrorInfo* info, const std::vector<EquipmentPrice>* prices) override;
    void QuvCallbackRefusalReason(const std::string& reason) override { m_refusalReason = reason; }
    void QuvCallbackAsked(QuvMessageType type) override { m_asked = type; }

    // Logs, prints the parameter and starts the operation of the task's type. A type
    // with no operation ends as failed on the next frame.
    virtual void start();
    // Nothing can be cancelled.
    virtual void stop() {}

    void SSCallbackWeiboAuth(bool ok, SOCIALSHARE_PLATFORM platform) override;
    void SSCallbackWeiboGetUserInfo(bool ok, SOCIALSHARE_PLATFORM platform,
                                    std::map<std::string, std::string> info) override;

    // Leaves the registries of the API client and of the social sign-in.
    virtual void unregisterObserver();

    // Sends the bind request of the task's BindAccountTaskParameter with this force flag.
    void startBind(bool force);

    // The end of every task: unregisters, tells the responder, then the manager deletes
    // the task; a session or version refusal goes on to the error handler.
    void taskFinished(NetworkTaskResult* result);

protected:
    // Starts the operation of the task's type with the task as target; false when the
    // type has none.
    virtual bool startOperation();
    // Ends the task as failed on the next frame (never from inside start, so a starter
    // can still return it).
    void finishFailedLater();

private:
    template <class Parameter>
    Parameter* parameterAs() const;
    // Calls start with the parameter when it is a Parameter; false when it is not.
    template <class Parameter, class Start>
    bool startWith(Start start) const;
    bool startSocialSignIn();
    // Ends a typed callback: result made with setResult(ok, status), a refusal's reason
    // kept as its sub-error description.
    void finishTyped(NetworkTaskResult& result, bool ok, int status);
    // Logs the outcome, then ends with a plain result, or with a Result whose member
    // holds the reply's data.
    void finishPlain(const char* logText, bool ok, int status, bool account = false);
    template <class Result, class Data>
    void finishWith(const char* logText, bool ok, int status, Data Result::*member, Data data, bool account = false);
    void finishDrawn(const char* logText, bool ok, int status, const PointOneGroupCharactersResult& draw);
    // Ends with the identity the BindAccountTaskParameter holds.
    void finishBound(bool ok, int status);

    NetworkTaskType m_type;
    NetworkTaskParameter* m_parameter;
    NetworkTaskResponder* m_responder;
    int m_tag;
    unsigned int m_id;
    NetworkManager* m_manager;
    bool m_finishing;
    bool m_inResponder;
    // Removed from its manager while finishing: taskFinished deletes it at the end.
    bool m_deleteWhenFinished;
    bool m_tellsServerAnswered = true;
    std::string m_refusalReason;
    // The operation the reply answers; none before one came.
    QuvMessageType m_asked = QUV_MSG_NONE;

    friend class NetworkManager;
};
