#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "Network/APIDataRecords.h"
#include "Network/NetworkError.h"
#include "Network/QuvPlatform.h"
#include "Network/ValuationReply.h"

// What a responder receives when its task ends. Built on the stack of the task's
// callback: valid only during networkTaskDidFinished, and so is every pointer in it.
class NetworkTaskResult {
public:
    NetworkTaskResult() {}
    virtual ~NetworkTaskResult() {}

    // Typed replies: failed unless ok; the error code is the HTTP status; the server's
    // error information stays empty (status 0).
    virtual void setResult(bool ok, int code);
    // Numbered replies: as setResult, with the status and the server's error object.
    virtual void setErrorInfo(bool ok, const NetworkErrorInfo& info);
    // A typed reply's refusal: the reason its error object gave (the status stays 0).
    void setSubErrorDescription(const std::string& reason) { m_error.info.subDescription = reason; }

    // Whether what was asked may change the server's state: set by the task from its
    // operation before its responder is told.
    void setChangesServerState(bool changes) { m_error.changesServerState = changes; }

    bool isFailed() const { return m_failed; }
    // Told by the handler that read the reply whole and applied it (or found in it that
    // nothing is to change): the client holds what the server did.
    void markApplied() const { m_applied = true; }
    // The server said it did what was asked (any 2xx), whether or not a reply was read.
    bool serverSaidDone() const;
    // What was asked may have been applied although no reply of it was applied: it may
    // change the server's state, and its answer was lost, or the server answered 2xx and
    // no handler applied the reply (it could not be read, or nobody was left to read it).
    // The task's end has what it may have changed fetched again; a handler that refused
    // the reply asks it to take what only its screen shows (its own terms) as not known.
    bool mayHaveApplied() const;
    const NetworkError& getError() const { return m_error; }

    // The status of the server error information: 0 for typed replies.
    int getStatusCode() const { return m_error.info.status; }
    // The server's sub-error code (the code compared with 4014, 4015, ...).
    int getErrorCode() const { return m_error.info.subCode; }
    std::string getSubErrorDescription() const { return m_error.info.subDescription; }

    // The parsed reply of a numbered operation; null otherwise.
    Json::Value* getJsonData() const { return m_jsonData; }
    void setJsonData(Json::Value* json) { m_jsonData = json; }
    // The prices of a valuation reply that could be read; null otherwise (its JSON is not
    // parsed: getJsonData is null).
    const std::vector<EquipmentPrice>* getPrices() const { return m_prices; }
    void setPrices(const std::vector<EquipmentPrice>* prices) { m_prices = prices; }

    bool isSessionInvalidated() const { return m_error.info.status == 401; }
    bool isVersionUnsupported() const { return m_error.info.status == 410; }

private:
    bool m_failed = false;
    mutable bool m_applied = false;
    NetworkError m_error;
    Json::Value* m_jsonData = nullptr;
    const std::vector<EquipmentPrice>* m_prices = nullptr;
};

class LoginTaskResult : public NetworkTaskResult {
public:
    std::string uid;
};

class CreateAccountTaskResult : public NetworkTaskResult {
public:
    std::string uid;
};

class DownloadAccountInfoTaskResult : public NetworkTaskResult {
public:
    std::map<std::string, std::string> info;
};

class DownloadAccountDataResult : public NetworkTaskResult {
public:
    std::vector<char>* data = nullptr;  // borrowed
};

class BindAccountTaskResult : public NetworkTaskResult {
public:
    QUV_PLATFORM platform = QUV_PLATFORM_AD;
    std::string uid;
    std::string nickname;
};

class GetSettingsTaskResult : public NetworkTaskResult {
public:
    SettingsData settings;
};

class GetRecommendNameResult : public NetworkTaskResult {
public:
    std::string name;
};

// The typed results below each carry one copy of their reply's record.

class BuyJWCChallengeTicketResult : public NetworkTaskResult {
public:
    BuyChallengeTimesResult data;
};

class GetJWCChallengePriceResult : public NetworkTaskResult {
public:
    GetBuyAvailableChallengeTimesResult data;
};

class GetComputerDetailInfoResult : public NetworkTaskResult {
public:
    std::vector<CharacterInfo> characters;
};

class GetSystemMessageTaskResult : public NetworkTaskResult {
public:
    std::vector<Message> now;
    std::vector<Message> history;
};

class GetSystemMessageCountTaskResult : public NetworkTaskResult {
public:
    int count = 0;
};

class GetJXLMessageCountTaskResult : public NetworkTaskResult {
public:
    GetCanActivateGroupsCountResult data;
};

class GetUnacceptedPowerMessageCountTaskResult : public NetworkTaskResult {
public:
    GetPowerCountWithoutAcceptingResult data;
};

class GetBroadcastResult : public NetworkTaskResult {
public:
    GetSystemBroadcastResult data;
};

class GetDianjiangInfoResult : public NetworkTaskResult {
public:
    GetShopCharactersInfoResult data;
};

class StartDianjiangResult : public NetworkTaskResult {
public:
    PointShopCharacterResult data;
};

class GetNPCModelOwnedRecordResult : public NetworkTaskResult {
public:
    // Each replaces the list held with a copy of the argument.
    void setHoldingNPCModelList(const std::vector<uint64_t>& ids) { m_holding.reset(new std::vector<uint64_t>(ids)); }
    void setHeldNPCModelList(const std::vector<uint64_t>& ids) { m_held.reset(new std::vector<uint64_t>(ids)); }
    // Null until set.
    const std::vector<uint64_t>* getHoldingNPCModelList() const { return m_holding.get(); }
    const std::vector<uint64_t>* getHeldNPCModelList() const { return m_held.get(); }

private:
    std::unique_ptr<std::vector<uint64_t>> m_holding;
    std::unique_ptr<std::vector<uint64_t>> m_held;
};

class GetJXLGroupTableResult : public NetworkTaskResult {
public:
    GetGroupInfoResult data;
};

class GetLastDianjiangCardsInfoResult : public NetworkTaskResult {
public:
    ShopCharactersStateResult data;
};

class DianjiangCardsResult : public NetworkTaskResult {
public:
    int number_of_group = 0;
    std::vector<uint64_t> character_model_ids;
};

class GetZhaocaiInfoResult : public NetworkTaskResult {
public:
    GetShopCoppersInfoResult data;
};

class GetPowerRecoverPriceResult : public NetworkTaskResult {
public:
    GetPowerInfoResult data;
};

class BuyPowerRecoverResult : public NetworkTaskResult {
public:
    BuyPowerResult data;
};
