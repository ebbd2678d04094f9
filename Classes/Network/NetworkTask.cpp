/*
 * Runs one network request for the game and delivers its outcome once. start() picks the API call
 * from m_type, first from the two tables and then from the switch, and passes the task itself as
 * the target. The API helper or the social share manager later calls one of the QuvCallback or
 * SSCallback methods. Each of these builds a result and ends in taskFinished(), which unregisters
 * the task, tells the responder, removes or deletes the task, and then reports session, version
 * and may-have-applied conditions to the global error handler. A call that cannot start is failed
 * later through a deferred call that finds the task again by its id.
 */
#include "Network/NetworkTask.h"

#include "Helper/DeferredCalls.h"
#include "Helper/QuvJson.h"
#include "Network/LogMask.h"
#include "Network/NetworkErrorHandler.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResponder.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvMessageType.h"
#include "Network/SocialShareManager.h"
#include "platform/CCCommon.h"

using cc::CCLog;

namespace {

unsigned int nextTaskID()
{
    // Shared by every task, so ids rise by one per construction and the first task gets 1; the
    // unsigned counter wraps to 0 after its maximum.
    static unsigned int s_last = 0;
    return ++s_last;
}

const char* outcome(bool ok) { return ok ? "ok" : "failed"; }

// The account operations log "errcode: %d", all others "errcode:%d".
void logOutcome(const char* text, bool ok, int status, bool account)
{
    // The text must hold exactly one %s, which receives "ok" or "failed".
    CCLog(text, outcome(ok));
    if (account)
        CCLog("errcode: %d", status);
    else
        CCLog("errcode:%d", status);
}

} // namespace

// The id is taken here, once, so it is fixed for the task's whole life and is what
// finishFailedLater later uses to find the task.
NetworkTask::NetworkTask()
    : m_type(0), m_parameter(nullptr), m_responder(nullptr), m_tag(0), m_id(nextTaskID()), m_manager(nullptr),
      m_finishing(false), m_inResponder(false), m_deleteWhenFinished(false)
{
}

// The task owns its parameter, and it leaves both observer lists so neither service keeps a
// pointer to it after destruction.
NetworkTask::~NetworkTask()
{
    CCLog("destructor task id:%d", static_cast<int>(m_id));
    delete m_parameter;
    m_parameter = nullptr;
    unregisterObserver();
}

// Takes ownership of the new parameter and deletes the old one. The equality check keeps a
// repeated set of the same pointer from deleting the object being kept; passing nullptr just drops
// the current one.
void NetworkTask::setParameter(NetworkTaskParameter* parameter)
{
    if (parameter == m_parameter)
        return;
    delete m_parameter;
    m_parameter = parameter;
}

// Every typed callback ends here: only a failure carries m_refusalReason as its sub-error.
// taskFinished ignores any call after the first.
void NetworkTask::finishTyped(NetworkTaskResult& result, bool ok, int status)
{
    result.setResult(ok, status);
    if (!ok)
        result.setSubErrorDescription(m_refusalReason);
    taskFinished(&result);
}

// For operations whose reply has no data: log the outcome, then finish with a bare
// NetworkTaskResult.
void NetworkTask::finishPlain(const char* logText, bool ok, int status, bool account)
{
    logOutcome(logText, ok, status, account);
    NetworkTaskResult result;
    finishTyped(result, ok, status);
}

// Fills one field of a fresh Result through a pointer to member, then finishes. For example,
// QuvCallbackGetSettings passes &GetSettingsTaskResult::settings, so result.settings receives the
// settings. Data is deduced from both the member and the argument, so the two must agree.
template <class Result, class Data>
void NetworkTask::finishWith(const char* logText, bool ok, int status, Data Result::*member, Data data, bool account)
{
    logOutcome(logText, ok, status, account);
    Result result;
    // data is a by-value copy, so moving it out cannot disturb the caller.
    result.*member = std::move(data);
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackSignIn(bool ok, int status, std::string uid)
{
    CCLog("sign in %s", outcome(ok));
    // The uid is the account's only sign-in credential.
    CCLog("uid:%s", maskForLog(uid).c_str());
    // Uses the account operations' "errcode: %d" form, like logOutcome with account set.
    CCLog("errcode: %d", status);
    LoginTaskResult result;
    result.uid = uid;
    finishTyped(result, ok, status);
}

// The unnamed bool from the API is not used; only ok, status and uid reach the result.
void NetworkTask::QuvCallbackCreateAccount(bool ok, int status, std::string uid, bool)
{
    CCLog("create account %s", outcome(ok));
    CCLog("uid:%s", maskForLog(uid).c_str());
    CCLog("errcode: %d", status);
    CreateAccountTaskResult result;
    result.uid = uid;
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackGetAccountBaseInfo(bool ok, int status, std::map<std::string, std::string> info)
{
    finishWith("download account info %s", ok, status, &DownloadAccountInfoTaskResult::info, std::move(info), true);
}

void NetworkTask::QuvCallbackUploadAccountData(bool ok, int status) { finishPlain("upload data %s", ok, status, true); }

void NetworkTask::QuvCallbackGetAccountData(bool ok, int status, std::vector<char>* data)
{
    // The pointer itself is stored in the result, not a copy of the bytes it points to.
    finishWith("download data %s", ok, status, &DownloadAccountDataResult::data, data, true);
}

void NetworkTask::QuvCallbackBind(bool ok, int status)
{
    logOutcome("SNS bind %s", ok, status, false);
    // The bind result is built from the parameter, so the responder learns which account was bound
    // and not just whether it worked.
    finishBound(ok, status);
}

void NetworkTask::finishBound(bool ok, int status)
{
    BindAccountTaskResult result;
    // With a parameter of any other type, platform, uid and nickname stay at their defaults but
    // the task still finishes.
    if (BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter)) {
        result.platform = parameter->platform;
        result.uid = parameter->uid;
        result.nickname = parameter->nickname;
    }
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackUpdateSettings(bool ok, int status) { finishPlain("update Settings %s", ok, status); }

void NetworkTask::QuvCallbackGetSettings(bool ok, int status, SettingsData settings)
{
    finishWith("get Settings %s", ok, status, &GetSettingsTaskResult::settings, settings);
}

void NetworkTask::QuvCallbackGetPredefinedNickname(bool ok, int status, std::string nickname)
{
    // The log texts are printed as given; only the %s is filled in.
    finishWith("获取随机名字(getPredefinedNickname) %s", ok, status, &GetRecommendNameResult::name, std::move(nickname));
}

void NetworkTask::QuvCallbackUpdatePlayerInfo(bool ok, int status) { finishPlain("update player info %s", ok, status); }

void NetworkTask::QuvCallbackDeleteCharacters(bool ok, int status) { finishPlain("delete heroes %s", ok, status); }

void NetworkTask::QuvCallbackSendPowers(bool ok, int status) { finishPlain("send power %s", ok, status); }

void NetworkTask::QuvCallbackReceivePowers(bool ok, int status) { finishPlain("receive power %s", ok, status); }

void NetworkTask::QuvCallbackGetBattleCharacterInfo(bool ok, int status, std::vector<CharacterInfo> characters)
{
    finishWith("get computer player detail info %s", ok, status, &GetComputerDetailInfoResult::characters,
               std::move(characters));
}

void NetworkTask::QuvCallbackGetMessages(bool ok, int status, GetMessagesResult messages)
{
    logOutcome("get messages %s", ok, status, false);
    GetSystemMessageTaskResult result;
    result.now = std::move(messages.now);
    result.history = std::move(messages.history);
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackDeleteMessage(bool ok, int status) { finishPlain("delete message %s", ok, status); }

void NetworkTask::QuvCallbackGetMessagesCountWithoutHandle(bool ok, int status, GetMessagesCountWithoutHandleResult count)
{
    // Only the count field of the reply is forwarded; the rest of the reply is dropped.
    finishWith("get system message count %s", ok, status, &GetSystemMessageCountTaskResult::count, count.count);
}

void NetworkTask::QuvCallbackGetShopCharactersInfo(bool ok, int status, GetShopCharactersInfoResult info)
{
    finishWith("get dianjiang info %s", ok, status, &GetDianjiangInfoResult::data, std::move(info));
}

void NetworkTask::QuvCallbackRefreshShopCharactersInfo(bool ok, int status, RefreshShopCharactersInfoResult info)
{
    // The refresh reply is converted to the fetch reply's type, so fetching and refreshing both
    // deliver a GetDianjiangInfoResult.
    finishWith("refresh dianjiang info %s", ok, status, &GetDianjiangInfoResult::data,
               GetShopCharactersInfoResult(std::move(info)));
}

void NetworkTask::QuvCallbackPointShopCharacter(bool ok, int status, PointShopCharacterResult draw)
{
    finishWith("start dianjiang info %s", ok, status, &StartDianjiangResult::data, draw);
}

void NetworkTask::QuvCallbackGetPowerInfo(bool ok, int status, GetPowerInfoResult info)
{
    finishWith("查询恢复体力价格(getPowerInfo) %s", ok, status, &GetPowerRecoverPriceResult::data, info);
}

void NetworkTask::QuvCallbackBuyPower(bool ok, int status, BuyPowerResult bought)
{
    finishWith("购买体力(buyPower) %s", ok, status, &BuyPowerRecoverResult::data, bought);
}

void NetworkTask::QuvCallbackGetShopCharactersStateInfo(bool ok, int status, ShopCharactersStateResult state)
{
    finishWith("查询点将历史(getShopCharactersStateInfo) %s", ok, status, &GetLastDianjiangCardsInfoResult::data,
               std::move(state));
}

void NetworkTask::QuvCallbackSubmitCharactersListOpened(bool ok, int status)
{
    finishPlain("提交点将翻卡(submitCharactersListOpened) %s", ok, status);
}

// Shared by the single draw and the several-groups draw. Both arrive as a
// PointOneGroupCharactersResult, so only number_of_group and character_model_ids reach the result.
void NetworkTask::finishDrawn(const char* logText, bool ok, int status, const PointOneGroupCharactersResult& draw)
{
    logOutcome(logText, ok, status, false);
    DianjiangCardsResult result;
    result.number_of_group = draw.number_of_group;
    result.character_model_ids = draw.character_model_ids;
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackPointOneGroupCharacters(bool ok, int status, PointOneGroupCharactersResult draw)
{
    finishDrawn("抽一次(pointOneGroupCharacters) %s", ok, status, draw);
}

void NetworkTask::QuvCallbackPointSeveralGroupsCharacters(bool ok, int status, PointSeveralGroupsCharactersResult draw)
{
    finishDrawn("抽十次(pointSeveralGroupCharacters) %s", ok, status, draw);
}

void NetworkTask::QuvCallbackGetShopCoppersInfo(bool ok, int status, GetShopCoppersInfoResult info)
{
    finishWith("查询招财信息(getShopCoppersInfo) %s", ok, status, &GetZhaocaiInfoResult::data, info);
}

void NetworkTask::QuvCallbackDealShopCoppers(bool ok, int status, DealShopCoppersResult info)
{
    // As with the refresh above, the deal reply is converted so that a query and a deal both
    // deliver a GetZhaocaiInfoResult.
    finishWith("招财(dealShopCoppers) %s", ok, status, &GetZhaocaiInfoResult::data, GetShopCoppersInfoResult(info));
}

void NetworkTask::QuvCallbackBuyChallengeTimes(bool ok, int status, BuyChallengeTimesResult bought)
{
    finishWith("buy jwc tickets (buy challenge times) %s", ok, status, &BuyJWCChallengeTicketResult::data, bought);
}

void NetworkTask::QuvCallbackGetBuyAvailableChallengeTimes(bool ok, int status, GetBuyAvailableChallengeTimesResult price)
{
    finishWith("get jwc ticket price (get buy available challenge times) %s", ok, status,
               &GetJWCChallengePriceResult::data, price);
}

void NetworkTask::QuvCallbackGetSystemBroadcast(bool ok, int status, GetSystemBroadcastResult broadcast)
{
    finishWith("get broadcast %s", ok, status, &GetBroadcastResult::data, std::move(broadcast));
}

void NetworkTask::QuvCallbackGetCharacterModelIDs(bool ok, int status, GetCharacterModelIDsResult ids)
{
    logOutcome("get npc model owned record %s", ok, status, false);
    GetNPCModelOwnedRecordResult result;
    // The model list is split in two: ids.holding and ids.held go to separate lists of the result.
    result.setHoldingNPCModelList(ids.holding);
    result.setHeldNPCModelList(ids.held);
    finishTyped(result, ok, status);
}

void NetworkTask::QuvCallbackGetGroupInfo(bool ok, int status, GetGroupInfoResult groups)
{
    finishWith("get jxl group info %s", ok, status, &GetJXLGroupTableResult::data, std::move(groups));
}

void NetworkTask::QuvCallbackActivateGroup(bool ok, int status) { finishPlain("activate jxl group %s", ok, status); }

void NetworkTask::QuvCallbackGetCanActivateGroupsCount(bool ok, int status, GetCanActivateGroupsCountResult count)
{
    finishWith("get jxl message count %s", ok, status, &GetJXLMessageCountTaskResult::data, count);
}

void NetworkTask::QuvCallbackGetPowerCountWithoutAccepting(bool ok, int status, GetPowerCountWithoutAcceptingResult count)
{
    finishWith("get unaccepted power message count %s", ok, status, &GetUnacceptedPowerMessageCountTaskResult::data,
               count);
}

// Generic path for operations that answer with raw JSON. A null info becomes a default
// NetworkErrorInfo, and the message type argument is ignored.
void NetworkTask::QuvCallbackResult(bool ok, NetworkErrorInfo* info, QuvMessageType, Json::Value* reply)
{
    NetworkTaskResult result;
    result.setErrorInfo(ok, info ? *info : NetworkErrorInfo());
    result.setJsonData(reply);
    taskFinished(&result);
}

void NetworkTask::QuvCallbackValuation(NetworkErrorInfo* info, const std::vector<EquipmentPrice>* prices)
{
    NetworkTaskResult result;
    // ok is always passed as true here; any error shows only through the copied info.
    result.setErrorInfo(true, info ? *info : NetworkErrorInfo());
    result.setPrices(prices);
    taskFinished(&result);
}

void NetworkTask::start()
{
    // The id in the start and end lines pairs up the log output of tasks that overlap.
    CCLog("<================== NetworkTaskStart:%u", m_id);
    if (m_parameter)
        m_parameter->printParam();
    // A call that cannot start is not finished inside start(). The failure is posted instead, so
    // the responder hears of it only after start() has returned.
    if (!startOperation())
        finishFailedLater();
}

namespace {

// The task types whose operation takes nothing but the task.
struct PlainOperation {
    // A type is matched by equality in a linear scan, so the first entry with that type wins.
    NetworkTaskType type;
    void (QuvAPIHelper::*start)(TargetBase* target);
};

// These calls need nothing from the parameter, so they start even when m_parameter is null.
const PlainOperation kPlainOperations[] = {
    {2, &QuvAPIHelper::getAccountData},
    {5, &QuvAPIHelper::getPlayerInfo},
    {6, &QuvAPIHelper::getRecommendedFriends},
    {7, &QuvAPIHelper::getFriendsList},
    {10, &QuvAPIHelper::getFriendsRequestMessages},
    {16, &QuvAPIHelper::getPlayersListOfProvideHelp},
    {17, &QuvAPIHelper::getMessages},
    {19, &QuvAPIHelper::getSystemBroadcast},
    {20, &QuvAPIHelper::getMessagesCountWithoutHandle},
    {21, &QuvAPIHelper::getPowerCountWithoutAccepting},
    {22, &QuvAPIHelper::getCanActivateGroupsCount},
    {25, &QuvAPIHelper::getFriendListOfSendPowersToMeWithNoReceive},
    {26, &QuvAPIHelper::getFriendListWithISendPowerToday},
    {27, &QuvAPIHelper::getChallengeInfo},
    {31, &QuvAPIHelper::buyChallengeTimes},
    {32, &QuvAPIHelper::getBuyAvailableChallengeTimes},
    {34, &QuvAPIHelper::getSettings},
    {35, &QuvAPIHelper::getShopCharactersInfo},
    {36, &QuvAPIHelper::refreshShopCharactersInfo},
    {37, &QuvAPIHelper::pointShopCharacter},
    {38, &QuvAPIHelper::getShopTalvekJinNangInfo},
    {40, &QuvAPIHelper::getShopCharactersStateInfo},
    {41, &QuvAPIHelper::pointOneGroupCharacters},
    {42, &QuvAPIHelper::pointSeveralGroupsCharacters},
    {44, &QuvAPIHelper::getShopCoppersInfo},
    {45, &QuvAPIHelper::dealShopCoppers},
    {46, &QuvAPIHelper::getPowerInfo},
    {47, &QuvAPIHelper::buyPower},
    {48, &QuvAPIHelper::getPredefinedNickname},
    {49, &QuvAPIHelper::getCharacterModelIDs},
    {52, &QuvAPIHelper::getAnabasisInfo},
    {55, &QuvAPIHelper::getShopAnabasisInfo},
    {57, &QuvAPIHelper::getShopPillsInfo},
    {63, &QuvAPIHelper::getAllCharactersBriefInfo},
    {72, &QuvAPIHelper::getEquipmentArmInfo},
    {73, &QuvAPIHelper::getEquipmentArmorInfo},
    {74, &QuvAPIHelper::getEquipmentOrnamentInfo},
    {79, &QuvAPIHelper::getXutianStateToday},
    {80, &QuvAPIHelper::openNewXutianActivity},
    {82, &QuvAPIHelper::getSoulsInfo},
    {84, &QuvAPIHelper::getArmsPiecesInfo},
    {85, &QuvAPIHelper::getArmorsPiecesInfo},
    {86, &QuvAPIHelper::getOrnamentsPiecesInfo},
    {88, &QuvAPIHelper::getNanmanStateToday},
    {89, &QuvAPIHelper::openNewNanmanActivity},
    {96, &QuvAPIHelper::getRandomDefinedNickname},
    {100, &QuvAPIHelper::getGuoGuanState},
    {104, &QuvAPIHelper::getPointCharacterInfo},
    {106, &QuvAPIHelper::getPlayerAwardInfo},
    {108, &QuvAPIHelper::getAwardCountWithoutReceive},
    {109, &QuvAPIHelper::getPlayerAchievementsCount},
    {113, &QuvAPIHelper::getAnnouncement},
};

// The task types whose operation takes one id of the JSON parameter.
struct IdOperation {
    NetworkTaskType type;
    // The JSON member of the parameter's value that holds the id, read as an unsigned 64-bit
    // number.
    const char* key;
    void (QuvAPIHelper::*start)(TargetBase* target, uint64_t id);
};

// Type 65 uses the same call and key as 64, so the two differ only in the type the responder sees.
const IdOperation kIdOperations[] = {
    {64, "characterID", &QuvAPIHelper::getCharacterDetailInfo},
    // The detailed form names no hero of its own either; it asks for the one given.
    {65, "characterID", &QuvAPIHelper::getCharacterDetailInfo},
    {67, "characterID", &QuvAPIHelper::getCharacterRatingInfo},
    {68, "characterID", &QuvAPIHelper::upgradeCharacterRating},
    {69, "characterID", &QuvAPIHelper::getCharacterRecoverInfo},
    {70, "characterID", &QuvAPIHelper::recoverCharacter},
    {75, "equipmentID", &QuvAPIHelper::previewEquipmentLevelUp},
    {76, "equipmentID", &QuvAPIHelper::upgradeEquipmentLevel},
    {83, "soulModelID", &QuvAPIHelper::recruitCharacter},
    {87, "pieceModelID", &QuvAPIHelper::createEquipmentWithPiece},
    {90, "nanmanID", &QuvAPIHelper::requestMoreNanmanNpcs},
    {92, "uID", &QuvAPIHelper::getAccountSettingInfo},
    {94, "uID", &QuvAPIHelper::getAccountGuideInfo},
};

} // namespace

template <class Parameter>
Parameter* NetworkTask::parameterAs() const
{
    // Null when the parameter is missing or of another class, which is how a mismatched parameter
    // turns into a failed start.
    return dynamic_cast<Parameter*>(m_parameter);
}

template <class Parameter, class Start>
bool NetworkTask::startWith(Start start) const
{
    // Example: type 8 with an AddFriendsTaskParameter gives null here, so the lambda is skipped,
    // false is returned, and start() posts the failure.
    Parameter* parameter = parameterAs<Parameter>();
    if (parameter)
        start(*parameter);
    return parameter != nullptr;
}

bool NetworkTask::startOperation()
{
    // Types are tried in order: plain table, then id table, then the switch. A type found in none
    // of them fails to start.
    QuvAPIHelper* api = QuvAPIHelper::getSharedInstance();
    for (const PlainOperation& operation : kPlainOperations) {
        if (operation.type == m_type) {
            (api->*operation.start)(this);
            return true;
        }
    }
    // From here on every type needs its parameter.
    if (!m_parameter)
        return false;
    // The id table and the JSON-only cases read from this value, whatever class the parameter is.
    const Json::Value& json = m_parameter->value;
    for (const IdOperation& operation : kIdOperations) {
        if (operation.type == m_type) {
            (api->*operation.start)(this, QuvJson::uint64Of(json, operation.key));
            return true;
        }
    }

    switch (m_type) {
    case 1:
        if (UploadPlayerDataTaskParameter* p = parameterAs<UploadPlayerDataTaskParameter>())
            return api->uploadAccountData(this, p->data);
        return false;
    case 3:
    case 4:
        // Both types begin with the social-service login; SSCallbackWeiboGetUserInfo later tells
        // them apart.
        return startSocialSignIn();
    case 8:
        // The lambdas capture by reference and run before startWith returns, so api and this stay
        // valid inside them.
        return startWith<SearchPlayersTaskParameter>([&](auto& p) { api->searchFriendByNickName(this, p.nickname); });
    case 9:
    case 11:
    case 12:
    case 13:
        // Four friend operations share one parameter class; m_type chooses the call inside the
        // lambda. Add and delete pass only uid, accept and refuse also pass requestId.
        return startWith<AddFriendsTaskParameter>([&](auto& p) {
            if (m_type == 9)
                api->addFriendsByIDs(this, p.uid);
            else if (m_type == 11)
                api->acceptFriendsRequestByIDs(this, p.uid, p.requestId);
            else if (m_type == 12)
                api->refuseFriendsRequestByIDs(this, p.uid, p.requestId);
            else
                api->deleteFriendsByIDs(this, p.uid);
        });
    case 14:
        return startWith<GetFriendDetailInfoTaskParameter>([&](auto& p) {
            api->getFriendLatestScenarios(this, p.uid);
        });
    case 15:
        return startWith<GetFriendCharacterEquipTaskParameter>([&](auto& p) {
            api->getFriendCharacterEquipmentsInfo(this, p.uid, p.characterId);
        });
    case 18:
        return startWith<DeleteSystemMessageParameter>([&](auto& p) { api->deleteMessage(this, p.messageId); });
    case 23:
        return startWith<SendPowerTaskParameter>([&](auto& p) {
            // The call gets a copy, not the parameter's own list.
            std::vector<uint64_t> uids = p.uids;
            api->sendPowers(this, uids);
        });
    case 24:
        return startWith<ReceivePowerTaskParameter>([&](auto& p) {
            std::vector<uint64_t> uids = p.uids;
            api->receivePowers(this, uids);
        });
    case 28:
        return startWith<JWCStartParameter>([&](auto& p) { api->createChallenge(this, p.uid, p.type, p.rank); });
    case 29:
        return startWith<JWCFinishParameter>([&](auto& p) { api->finishChallenge(this, p.challengeId, p.win); });
    case 30:
        return startWith<GetComputerPlayerDetailInfoParameter>([&](auto& p) {
            api->getBattleCharacterInfo(this, p.npcId);
        });
    case 33:
        return startWith<UpdateSettingsTaskParameter>([&](auto& p) { api->updateSettings(this, p.settings); });
    case 39:
        return startWith<OpenJinnangParameter>([&](auto& p) { api->openShopTalvekJinNang(this, p.type); });
    case 43:
        return startWith<OpenDianjiangCardsParameter>([&](auto& p) { api->submitCharactersListOpened(this, p.ids); });
    case 50:
        return startWith<GetJXLGroupTableParameter>([&](auto& p) {
            api->getGroupInfo(this, static_cast<GROUP_TYPE>(p.group));
        });
    case 51:
        return startWith<ActivateJXLGroupParameter>([&](auto& p) { api->activateGroup(this, p.groupId, p.force); });
    case 53:
        return startWith<CreateAnabasisParameter>([&](auto& p) { api->openNewAnabasis(this, p.rp); });
    case 54:
        return startWith<FinishAnabasisParameter>([&](auto& p) { api->finishAnabasis(this, p.rp); });
    case 56:
        // These cases take their values straight from the JSON, so they need only a non-null
        // parameter of any class and always report a started call.
        api->buyShopAnabasis(this, QuvJson::intOf(json, "difficulty"), QuvJson::intOf(json, "chapter"),
                             QuvJson::intOf(json, "section"));
        return true;
    case 58:
        api->buyShopPills(this, QuvJson::intOf(json, "amount"));
        return true;
    case 59:
    case 60:
    case 61:
    case 62:
        // Four hero upgrade steps share one parameter; only the two preview-or-upgrade calls with
        // materials also pass materialIds.
        return startWith<HeroUpgradeParameter>([&](auto& p) {
            if (m_type == 59)
                api->createUpgradeCharactersLevelFullStuffs(this, p.heroId);
            else if (m_type == 60)
                api->createUpgradeCharactersLevelFullPreview(this, p.heroId);
            else if (m_type == 61)
                api->createUpgradeCharactersLevelPreview(this, p.heroId, p.materialIds);
            else
                api->upgradeCharactersLevel(this, p.heroId, p.materialIds);
        });
    case 66:
        return startWith<UpdateCharacterEquipmentsParameter>([&](auto& p) {
            api->updateCharacterEquipments(this, p.heroId, p.rp);
        });
    case 71:
        return startWith<UpdateBattleCharacterInfoParameter>([&](auto& p) {
            api->updateBattleCharacterInfo(this, p.detail, p.heroIds);
        });
    case 77:
        return startWith<EvaluateEquipmentsParameter>([&](auto& p) { api->evaluateEquipments(this, p.equipmentIds); });
    case 78:
        return startWith<SaleEquipmentsParameter>([&](auto& p) { api->saleEquipments(this, p.equipmentIds); });
    case 81:
        return startWith<FinishXutianActivityParameter>([&](auto& p) {
            api->finishXutianActivity(this, p.activityId, p.loots);
        });
    case 91:
        return startWith<FinishNanmanActivityParameter>([&](auto& p) {
            api->finishNanmanActivity(this, p.nanmanId, p.rp);
        });
    case 93:
        return startWith<UpdateAccountSettingInfoParameter>([&](auto& p) {
            api->updateAccountSettingInfo(this, p.uid, p.rp);
        });
    case 95:
        return startWith<UpdateAccountGuideInfoParameter>([&](auto& p) {
            api->updateAccountGuideInfo(this, p.uid, p.rp);
        });
    case 97:
        // Read from the JSON member "nickName", with that capitalisation.
        api->checkNicknameValidity(this, QuvJson::stringOf(json, "nickName"));
        return true;
    case 98:
        // The API receives a pointer into the parameter, which the task owns and deletes only in
        // its destructor or setParameter.
        return startWith<SignUpParameter>([&](auto& p) { api->signUp(this, &p.rp); });
    case 99:
        return startWith<SignInParameter>([&](auto& p) { api->signIn(this, &p.rp); });
    case 101:
        return startWith<OpenNewGuoGuanActivityParameter>([&](auto& p) { api->openNewGuoGuanActivity(this, p.rp); });
    case 102:
        return startWith<FinishGuoGuanActivityParameter>([&](auto& p) {
            api->finishGuoGuanActivity(this, p.activityId, p.rp);
        });
    case 103:
        // The JSON number is cast to DAY without any range check.
        api->getGuoGuanTops(this, static_cast<DAY>(QuvJson::intOf(json, "day")));
        return true;
    case 105:
        api->pointCharacter(this, QuvJson::intOf(json, "type"));
        return true;
    case 107:
        return startWith<AcceptSystemRewardTaskParameter>([&](auto& p) { api->receiveAward(this, p.awardId); });
    case 110:
        return startWith<GetAchievementInfoTaskParameter>([&](auto& p) {
            api->getPlayerAchievementsInfo(this, p.type);
        });
    case 111:
        return startWith<AcceptAchievementTaskParameter>([&](auto& p) {
            api->receiveAchievement(this, p.type, p.param);
        });
    case 112:
        api->exchangeGift(this, QuvJson::stringOf(json, "giftID"));
        return true;
    default:
        return false;
    }
}

bool NetworkTask::startSocialSignIn()
{
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (!parameter)
        return false;
    // A missing parameter or an unsupported platform returns false, so start() posts the failure.
    const int platform = parameter->getSocialSharePlatform();
    // The social service serves only these two; any other would wait for ever.
    if (platform != SOCIALSHARE_PLATFORM_SINA_WEIBO && platform != SOCIALSHARE_PLATFORM_QZONE)
        return false;
    // The sign-in goes on in SSCallbackWeiboAuth when the social service answers.
    SocialShareManager::sharedManager()->weiboAuth(this, static_cast<SOCIALSHARE_PLATFORM>(platform));
    return true;
}

void NetworkTask::finishFailedLater()
{
    // Only the manager and the id are captured, not this. The task may be finished or deleted
    // before the posted call runs, and looking it up again by id finds only a task that still
    // exists.
    NetworkManager* manager = m_manager;
    const unsigned int id = m_id;
    DeferredCalls::sharedDeferredCalls()->post([manager, id] {
        // Without a manager the lookup is skipped and this posted call delivers nothing.
        NetworkTask* task = manager ? manager->getTaskByID(id) : nullptr;
        // A task that has already finished by another path is left alone, so no second result is
        // sent.
        if (!task || task->m_finishing)
            return;
        NetworkTaskResult result;
        // Status -1 is not a server answer under isServersAnswer, so handleServerAnswered is not
        // called for it.
        result.setResult(false, -1);
        task->taskFinished(&result);
    });
}

void NetworkTask::SSCallbackWeiboAuth(bool ok, SOCIALSHARE_PLATFORM platform)
{
    CCLog("SNS auth %s", outcome(ok));
    CCLog("SNS platform: %d", static_cast<int>(platform));
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    // The user info is asked for the parameter's own platform, not the one reported in this
    // callback.
    if (ok && parameter) {
        SocialShareManager::sharedManager()->weiboUpdateAuthUserInfo(
            this, static_cast<SOCIALSHARE_PLATFORM>(parameter->getSocialSharePlatform()));
        return;
    }
    NetworkTaskResult result;
    // Authorisation failed or the parameter is missing: the task ends with status 0.
    finishTyped(result, false, 0);
}

void NetworkTask::SSCallbackWeiboGetUserInfo(bool ok, SOCIALSHARE_PLATFORM platform,
                                             std::map<std::string, std::string> info)
{
    CCLog("SNS get user info %s", outcome(ok));
    CCLog("SNS platform: %d", static_cast<int>(platform));
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    // A bind goes on only with the user it signed in.
    if (!parameter || (m_type == 3 && !ok)) {
        NetworkTaskResult result;
        finishTyped(result, false, 0);
        return;
    }
    // For a bind, the social account's fields are logged with the uid masked, like the other uid
    // logs.
    if (m_type == 3)
        for (const auto& pair : info)
            CCLog("<%s>%s", pair.first.c_str(), pair.first == "uid" ? maskForLog(pair.second).c_str() : pair.second.c_str());
    // operator[] on the local copy yields empty strings for a missing "uid" or "username".
    parameter->uid = info["uid"];
    parameter->nickname = info["username"];
    if (m_type == 3) {
        // Type 3 hands the social uid to the game server; the answer arrives in QuvCallbackBind.
        startBind(false);
        return;
    }
    // Type 4 ends here with the social account's details and does not contact the game server.
    // Even a failed fetch gets here, reported through ok.
    finishBound(ok, 0);
}

void NetworkTask::unregisterObserver()
{
    QuvAPIHelper::getSharedInstance()->removeObserver(this);
    // The static instance is read directly and used only when it is set.
    if (SocialShareManager::m_sShare)
        SocialShareManager::m_sShare->removeObserver(this);
}

void NetworkTask::startBind(bool force)
{
    BindAccountTaskParameter* parameter = dynamic_cast<BindAccountTaskParameter*>(m_parameter);
    if (!parameter) {
        // The failure is posted rather than delivered now, as in start().
        finishFailedLater();
        return;
    }
    parameter->printParam();
    QuvAPIHelper::getSharedInstance()->bind(this, parameter->platform, parameter->uid, force);
}

// Example: 200 counts as an answer; 410, 500, 0 and -1 do not.
bool NetworkTask::isServersAnswer(int status) { return status > 0 && status < 500 && status != 410; }

void NetworkTask::taskFinished(NetworkTaskResult* result)
{
    // A task finishes at most once; later callbacks, and the posted failure, return here.
    if (m_finishing)
        return;
    m_finishing = true;
    // Observers are removed before the responder runs, so no further service callback reaches this
    // task.
    unregisterObserver();
    // A request that never got as far as a reply is taken as one that may change something.
    if (result && m_asked != QUV_MSG_NONE)
        result->setChangesServerState(!onlyReadsServerState(m_asked));
    if (m_responder) {
        // m_inResponder is true only while the responder's callback runs.
        m_inResponder = true;
        m_responder->networkTaskDidFinished(this, result);
        m_inResponder = false;
    }
    CCLog("NetworkTaskEnd:%u ==================>", m_id);

    // Everything the error handler needs is copied into locals first, because the task may no
    // longer exist once it is deleted or removed below.
    const bool sessionInvalidated = result && result->isSessionInvalidated();
    const bool versionUnsupported = result && result->isVersionUnsupported();
    // Needs both the m_tellsServerAnswered flag and a code that isServersAnswer accepts.
    const bool answered = m_tellsServerAnswered && result && isServersAnswer(result->getError().code);
    // Decided here for every operation, whoever heard it: unless a handler applied the
    // reply, what the server may have done is fetched again.
    const QuvMessageType asked = m_asked;
    // Only a result that got past the QUV_MSG_NONE check can count, and saidDone is read only when
    // mayHaveApplied holds.
    const bool mayHaveApplied = result && asked != QUV_MSG_NONE && result->mayHaveApplied();
    const bool saidDone = mayHaveApplied && result->serverSaidDone();
    if (mayHaveApplied)
        CCLog("NetworkTask %u: operation %d %s with no reply applied; what it may have changed is fetched again", m_id,
              static_cast<int>(asked), saidDone ? "answered done" : "lost its answer");
    // A self-owned task deletes itself; otherwise the manager removes it. After this only locals
    // and result are used.
    if (m_deleteWhenFinished)
        delete this;
    else if (m_manager)
        m_manager->removeTask(this);
    // The task is gone from here on.
    NetworkErrorHandler* handler = NetworkManager::getErrorHandler();
    // The handler gets no task, only the result, which still belongs to the caller of
    // taskFinished.
    if (handler && sessionInvalidated)
        handler->handleNetworkErrorForSessionInvalidate(nullptr, result);
    if (handler && versionUnsupported)
        handler->handleNetworkErrorForVersionUnsupported(nullptr, result);
    // This goes out for every operation that may have changed server state, whether or not a
    // responder was attached.
    if (handler && mayHaveApplied)
        handler->handleMayHaveApplied(asked, saidDone);
    if (handler && answered)
        handler->handleServerAnswered();
}
