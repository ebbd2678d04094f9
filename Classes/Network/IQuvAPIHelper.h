#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "Network/APIDataRecords.h"
#include "Network/NetworkErrorInfo.h"
#include "Network/QuvMessageType.h"
#include "Network/TargetBase.h"
#include "Network/ValuationReply.h"

// What the API client calls back: a typed callback per named operation, each with
// (ok, HTTP status) and the reply's record, and the generic result of the numbered
// operations. ok is true for a status of 200 to 299 whose reply could be read. Every
// callback does nothing unless overridden; pointers are valid only during the call.
// The dispatcher calls the 28 named operations' callbacks, QuvCallbackValuation and
// QuvCallbackResult; the others belong to operations whose replies come as the generic
// result.
class IQuvAPIHelper : public virtual TargetBase {
public:
    ~IQuvAPIHelper() override {}

    virtual void QuvCallbackSignIn(bool, int, std::string /*uid*/) {}
    virtual void QuvCallbackCheckNickNameAvailable(bool, int, bool /*available*/) {}
    virtual void QuvCallbackCreateAccount(bool, int, std::string /*uid*/, bool) {}
    virtual void QuvCallbackGetAccountBaseInfo(bool, int, std::map<std::string, std::string>) {}
    virtual void QuvCallbackUploadAccountData(bool, int) {}
    // The response's own body bytes, whatever the status.
    virtual void QuvCallbackGetAccountData(bool, int, std::vector<char>* /*data*/) {}
    virtual void QuvCallbackBind(bool, int) {}
    virtual void QuvCallbackUpdateSettings(bool, int) {}
    virtual void QuvCallbackGetSettings(bool, int, SettingsData) {}
    virtual void QuvCallbackGetPredefinedNickname(bool, int, std::string /*nickname*/) {}
    virtual void QuvCallbackGetUserTutorial(bool, int, GetUserTutorialResult) {}
    virtual void QuvCallbackCreateUserTutorial(bool, int, CreateUserTutorialResult) {}
    virtual void QuvCallbackUpdateUserTutorial(bool, int) {}
    virtual void QuvCallbackUpdatePlayerInfo(bool, int) {}
    virtual void QuvCallbackCreateCharacter(bool, int, CharacterInfo) {}
    virtual void QuvCallbackDeleteCharacters(bool, int) {}
    virtual void QuvCallbackUpdateCharactersSequence(bool, int) {}
    virtual void QuvCallbackCreateEquipment(bool, int, EquipmentInfo) {}
    virtual void QuvCallbackDeleteEquipments(bool, int) {}
    virtual void QuvCallbackUpdateEquipmentsMapCharacters(bool, int) {}
    virtual void QuvCallbackUpdateSection(bool, int) {}
    virtual void QuvCallbackGetPlayerAwardInfo(bool, int, std::vector<PlayerAwardInfo>) {}
    virtual void QuvCallbackGetAwardCountWithoutReceive(bool, int, GetAwardCountWithoutReceiveResult) {}
    virtual void QuvCallbackReceiveAward(bool, int) {}
    virtual void QuvCallbackGetPlayerCharacterEquipmentsInfo(bool, int, std::vector<EquipmentInfo>) {}
    virtual void QuvCallbackGetFriendsList(bool, int, std::vector<Friend>) {}
    virtual void QuvCallbackDeleteFriendsByIDs(bool, int) {}
    virtual void QuvCallbackAddFriendsByIDs(bool, int) {}
    virtual void QuvCallbackAcceptFriendsRequestByIDs(bool, int) {}
    virtual void QuvCallbackRejectFriendsRequestByIDs(bool, int) {}
    virtual void QuvCallbackGetFriendsRequestMessage(bool, int, FriendsRequestMessage) {}
    virtual void QuvCallbackGetRecommendedFriends(bool, int, std::vector<Friend>) {}
    virtual void QuvCallbackSearchFriendByNickName(bool, int, std::vector<Friend>) {}
    virtual void QuvCallbackSendPowers(bool, int) {}
    virtual void QuvCallbackReceivePowers(bool, int) {}
    virtual void QuvCallbackGetFriendListOfSendPowersToMeWithNoReceive(bool, int, std::vector<uint64_t>,
                                                                     std::vector<uint64_t>) {}
    virtual void QuvCallbackGetFriendCharacterEquipmentsInfo(bool, int, std::vector<EquipmentInfo>) {}
    virtual void QuvCallbackGetPlayersListOfProvideHelp(bool, int, std::vector<Reinforcement>) {}
    virtual void QuvCallbackGetFriendListWithISendPowerToday(bool, int, std::vector<uint64_t>) {}
    virtual void QuvCallbackGetChampionshipRealTimeTops(bool, int, std::vector<ChampionshipPlayerInfo>) {}
    virtual void QuvCallbackGetChallengeInfo(bool, int, ChallengePlayerInfos) {}
    virtual void QuvCallbackCreateChallenge(bool, int, CreateChallengeResult) {}
    virtual void QuvCallbackFinishChallenge(bool, int, FinishChallengeResult) {}
    virtual void QuvCallbackGetBattleCharacterInfo(bool, int, std::vector<CharacterInfo>) {}
    virtual void QuvCallbackGetMessages(bool, int, GetMessagesResult) {}
    virtual void QuvCallbackDeleteMessage(bool, int) {}
    virtual void QuvCallbackGetMessagesCountWithoutHandle(bool, int, GetMessagesCountWithoutHandleResult) {}
    virtual void QuvCallbackGetShopCharactersInfo(bool, int, GetShopCharactersInfoResult) {}
    virtual void QuvCallbackRefreshShopCharactersInfo(bool, int, RefreshShopCharactersInfoResult) {}
    virtual void QuvCallbackPointShopCharacter(bool, int, PointShopCharacterResult) {}
    virtual void QuvCallbackGetPowerInfo(bool, int, GetPowerInfoResult) {}
    virtual void QuvCallbackBuyPower(bool, int, BuyPowerResult) {}
    virtual void QuvCallbackGetShopCharactersStateInfo(bool, int, ShopCharactersStateResult) {}
    virtual void QuvCallbackSubmitCharactersListOpened(bool, int) {}
    virtual void QuvCallbackPointOneGroupCharacters(bool, int, PointOneGroupCharactersResult) {}
    virtual void QuvCallbackPointSeveralGroupsCharacters(bool, int, PointSeveralGroupsCharactersResult) {}
    virtual void QuvCallbackGetShopCoppersInfo(bool, int, GetShopCoppersInfoResult) {}
    virtual void QuvCallbackDealShopCoppers(bool, int, DealShopCoppersResult) {}
    virtual void QuvCallbackBuyChallengeTimes(bool, int, BuyChallengeTimesResult) {}
    virtual void QuvCallbackGetBuyAvailableChallengeTimes(bool, int, GetBuyAvailableChallengeTimesResult) {}
    virtual void QuvCallbackGetSystemBroadcast(bool, int, GetSystemBroadcastResult) {}
    virtual void QuvCallbackGetCharacterModelIDs(bool, int, GetCharacterModelIDsResult) {}
    virtual void QuvCallbackGetGroupInfo(bool, int, GetGroupInfoResult) {}
    virtual void QuvCallbackActivateGroup(bool, int) {}
    virtual void QuvCallbackGetCanActivateGroupsCount(bool, int, GetCanActivateGroupsCountResult) {}
    virtual void QuvCallbackGetPowerCountWithoutAccepting(bool, int, GetPowerCountWithoutAcceptingResult) {}

    // Before any other callback of a reply: the operation it answers.
    virtual void QuvCallbackAsked(QuvMessageType /*type*/) {}
    // Numbered operations: the status with the error object of a failed reply, and the
    // parsed reply (a null value for an empty body).
    // Before a named operation's typed callback of a refused reply: the reason the reply's
    // error object gives the player ("sub_error" "desc"), when it gives one.
    virtual void QuvCallbackRefusalReason(const std::string& /*reason*/) {}
    virtual void QuvCallbackResult(bool /*ok*/, NetworkErrorInfo* /*info*/, QuvMessageType, Json::Value* /*reply*/) {}
    // The valuation's successful reply, read into its prices (ValuationReply.h) and not
    // parsed: by default the numbered result with a null reply. A refused one comes as a
    // failed QuvCallbackResult.
    virtual void QuvCallbackValuation(NetworkErrorInfo* info, const std::vector<EquipmentPrice>* /*prices*/)
    {
        Json::Value none;
        QuvCallbackResult(true, info, QUV_MSG_EVALUATE_EQUIPMENTS, &none);
    }
};
