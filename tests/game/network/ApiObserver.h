/*
 * Records one string per reply, naming the callback of the helper interface that the reply reached
 * and whether it succeeded, so a test can compare the list with the calls it expects. Two macros
 * generate the overrides for the named callbacks, with or without a result record, and each
 * forwards its flag and a fixed operation name to log. Numbered results arrive through
 * QuvCallbackResult together with their message type. Entries build up in calls in the order the
 * replies arrive and are never cleared here.
 */
#pragma once

#include <string>
#include <vector>

#include "Network/IQuvAPIHelper.h"

// Records which callback each reply reached: the operation's name for the named ones,
// "result<type>" for the numbered ones, and the outcome.
class ApiObserver : public IQuvAPIHelper {
public:
// Each generated override ignores its integer argument and only logs. The name is the string tests
// compare: for example, QUV_NAMED(QuvCallbackBind, "bind") records "bind ok" on success.
#define QUV_NAMED(callback, name) \
    void callback(bool ok, int) override { log(name, ok); }
// Works like QUV_NAMED for callbacks that also carry a result record. The record is accepted and
// never inspected.
#define QUV_NAMED_RECORD(callback, name, Record) \
    void callback(bool ok, int, Record) override { log(name, ok); }
    QUV_NAMED(QuvCallbackUploadAccountData, "upload_account_data")
    QUV_NAMED_RECORD(QuvCallbackGetAccountData, "get_account_data", std::vector<char>*)
    QUV_NAMED(QuvCallbackBind, "bind")
    QUV_NAMED(QuvCallbackUpdateSettings, "update_settings")
    QUV_NAMED_RECORD(QuvCallbackGetSettings, "get_settings", SettingsData)
    QUV_NAMED_RECORD(QuvCallbackGetPredefinedNickname, "get_predefined_nickname", std::string)
    QUV_NAMED_RECORD(QuvCallbackGetBattleCharacterInfo, "get_battle_character_info", std::vector<CharacterInfo>)
    QUV_NAMED_RECORD(QuvCallbackGetMessages, "get_messages", GetMessagesResult)
    QUV_NAMED(QuvCallbackDeleteMessage, "delete_message")
    QUV_NAMED_RECORD(QuvCallbackGetMessagesCountWithoutHandle, "get_messages_count_without_handle",
                     GetMessagesCountWithoutHandleResult)
    QUV_NAMED_RECORD(QuvCallbackGetShopCharactersInfo, "get_shop_characters_info", GetShopCharactersInfoResult)
    QUV_NAMED_RECORD(QuvCallbackRefreshShopCharactersInfo, "refresh_shop_characters_info",
                     RefreshShopCharactersInfoResult)
    QUV_NAMED_RECORD(QuvCallbackPointShopCharacter, "point_shop_character", PointShopCharacterResult)
    QUV_NAMED_RECORD(QuvCallbackGetPowerInfo, "get_power_info", GetPowerInfoResult)
    QUV_NAMED_RECORD(QuvCallbackBuyPower, "buy_power", BuyPowerResult)
    QUV_NAMED_RECORD(QuvCallbackGetShopCharactersStateInfo, "get_shop_characters_state_info",
                     ShopCharactersStateResult)
    QUV_NAMED(QuvCallbackSubmitCharactersListOpened, "submit_characters_list_opened")
    QUV_NAMED_RECORD(QuvCallbackPointOneGroupCharacters, "point_one_group_characters", PointOneGroupCharactersResult)
    QUV_NAMED_RECORD(QuvCallbackPointSeveralGroupsCharacters, "point_several_groups_characters",
                     PointSeveralGroupsCharactersResult)
    QUV_NAMED_RECORD(QuvCallbackGetShopCoppersInfo, "get_shop_coppers_info", GetShopCoppersInfoResult)
    QUV_NAMED_RECORD(QuvCallbackDealShopCoppers, "deal_shop_coppers", DealShopCoppersResult)
    QUV_NAMED_RECORD(QuvCallbackBuyChallengeTimes, "buy_challenge_times", BuyChallengeTimesResult)
    QUV_NAMED_RECORD(QuvCallbackGetBuyAvailableChallengeTimes, "get_buy_available_challenge_times",
                     GetBuyAvailableChallengeTimesResult)
    QUV_NAMED_RECORD(QuvCallbackGetSystemBroadcast, "get_system_broadcast", GetSystemBroadcastResult)
    QUV_NAMED_RECORD(QuvCallbackGetCharacterModelIDs, "get_character_model_ids", GetCharacterModelIDsResult)
    QUV_NAMED_RECORD(QuvCallbackGetGroupInfo, "get_group_info", GetGroupInfoResult)
    QUV_NAMED(QuvCallbackActivateGroup, "activate_group")
    QUV_NAMED_RECORD(QuvCallbackGetCanActivateGroupsCount, "get_can_activate_groups_count",
                     GetCanActivateGroupsCountResult)
#undef QUV_NAMED
#undef QUV_NAMED_RECORD

    void QuvCallbackResult(bool ok, NetworkErrorInfo*, QuvMessageType type, Json::Value*) override
    {
        // The message type is written as its integer value, so a type whose value is 7 logs
        // "result7 ok" on success. The error info and the JSON body are dropped.
        log("result" + std::to_string(type), ok);
    }

    // Appends the name plus " ok" or " failed"; these are the only two suffixes an entry can have.
    void log(const std::string& name, bool ok) { calls.push_back(name + (ok ? " ok" : " failed")); }

    // Holds one entry per callback in delivery order; tests read it directly.
    std::vector<std::string> calls;
};
