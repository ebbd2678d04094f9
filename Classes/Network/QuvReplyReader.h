#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "Network/APIDataRecords.h"
#include "Network/NetworkErrorInfo.h"

// Fills the reply records from a parsed reply object. Every value's kind is tested
// before it is read: a value of the wrong kind leaves the field at its default (or is
// skipped, in lists of objects and of ids), so no reply can make a reader throw.
class QuvReplyReader {
public:
    // {"error": {"code", "desc", "sub_error": {"code", "desc"}}} into the code fields of
    // info; the status is left as it is.
    static void readErrorObject(const Json::Value& reply, NetworkErrorInfo& info);

    // The named operations' replies.
    static SettingsData readSettings(const Json::Value& reply);
    static std::string readPredefinedNickname(const Json::Value& reply);
    static GetMessagesResult readMessages(const Json::Value& reply);
    static GetMessagesCountWithoutHandleResult readMessagesCount(const Json::Value& reply);
    static GetSystemBroadcastResult readSystemBroadcast(const Json::Value& reply);
    static std::vector<CharacterInfo> readBattleCharacters(const Json::Value& reply);
    static BuyChallengeTimesResult readBuyChallengeTimes(const Json::Value& reply);
    static GetBuyAvailableChallengeTimesResult readBuyAvailableChallengeTimes(const Json::Value& reply);
    static GetShopCharactersInfoResult readShopCharacters(const Json::Value& reply);
    static PointShopCharacterResult readPointShopCharacter(const Json::Value& reply);
    static ShopCharactersStateResult readShopCharactersState(const Json::Value& reply);
    // Also the several-groups draw, which has the same form.
    static void readGroupDraw(const Json::Value& reply, PointOneGroupCharactersResult& result);
    static GetShopCoppersInfoResult readShopCoppers(const Json::Value& reply);
    static GetPowerInfoResult readPowerInfo(const Json::Value& reply);
    static BuyPowerResult readBuyPower(const Json::Value& reply);
    static GetCharacterModelIDsResult readCharacterModelIDs(const Json::Value& reply);
    static GetGroupInfoResult readGroupInfo(const Json::Value& reply);
    static GetCanActivateGroupsCountResult readCanActivateGroupsCount(const Json::Value& reply);

    // Records of numbered replies, for the responders that read them.
    static std::vector<PlayerAwardInfo> readPlayerAwards(const Json::Value& reply);
    static GetAwardCountWithoutReceiveResult readAwardCount(const Json::Value& reply);
    static ChallengePlayerInfos readChallengePlayers(const Json::Value& reply);
    // The first four fields from a 200 reply, the refusal's from a 403 one.
    static CreateChallengeResult readCreateChallenge(const Json::Value& reply, int status);
    static FinishChallengeResult readFinishChallenge(const Json::Value& reply);
    static std::vector<ChampionshipPlayerInfo> readChampionshipTops(const Json::Value& reply);
    // The list under key ("friends" for the friend list and the search).
    static std::vector<Friend> readFriends(const Json::Value& reply, const char* key);
    static FriendsRequestMessage readFriendsRequestMessage(const Json::Value& reply);
    static std::vector<Reinforcement> readReinforcements(const Json::Value& reply);
    static std::vector<EquipmentInfo> readEquipments(const Json::Value& reply);
    static GetPowerCountWithoutAcceptingResult readPowerCount(const Json::Value& reply);
    static GetUserTutorialResult readUserTutorial(const Json::Value& reply);
};
