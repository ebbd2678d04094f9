/*
 * Declares the argument records a starter hands to a NetworkTask: a base whose Json::Value carries
 * scalar arguments under named keys, and subclasses with typed fields, id lists and request
 * records for the operations that need them. The task keeps the record through a base pointer and
 * calls printParam from start, so a subclass that does not override it logs nothing. Numeric
 * fields start at zero and flags at false, so fields a starter leaves unset read as zero or false.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "Data/ItemLoots.h"
#include "Network/APIDataRecords.h"
#include "Network/QuvPlatform.h"

// The arguments of one task, from its starter to NetworkTask::start(). Owned by the
// task. Starters that pass a few scalars use this record with named keys in value;
// the others use a subclass with typed fields. Lists, strings and records are copies.
class NetworkTaskParameter {
public:
    NetworkTaskParameter() {}
    // Virtual because the task deletes the record through a base pointer. Without it, the strings,
    // vectors and records of the subclasses would not be destroyed.
    virtual ~NetworkTaskParameter() {}

    // Describes the arguments in the debug log.
    virtual void printParam() {}

    // Null until a starter writes keys into it. Every subclass inherits it alongside its typed
    // fields.
    Json::Value value;
};

class BindAccountTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    // 3 (Game Center) 0, 2 (QQ) QZone, 5 (Weibo) Sina Weibo; -1 for the others.
    int getSocialSharePlatform() const;

    // The AD default is not among the cases of getSocialSharePlatform, so a record whose platform
    // was never set yields -1.
    QUV_PLATFORM platform = QUV_PLATFORM_AD;
    std::string uid;
    std::string nickname;
    bool force = false;
};

class SearchPlayersTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    std::string nickname;
};

class AddFriendsTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t uid = 0;
    int requestId = 0;
    int messageId = 0;
};

class GetFriendDetailInfoTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t uid = 0;
};

class UpdateSettingsTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    SettingsData settings;
};

class SendPowerTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    std::vector<uint64_t> uids;
};

class ReceivePowerTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    std::vector<uint64_t> uids;
};

class AcceptSystemRewardTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t awardId = 0;
};

class JWCStartParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t uid = 0;
    int type = 0;  // ChallengePlayerInfo::CharacterType
    int rank = 0;
};

class JWCFinishParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t challengeId = 0;
    bool win = false;
};

class GetComputerPlayerDetailInfoParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t npcId = 0;
};

class OpenJinnangParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    int type = 0;  // ShopBoxRequestType: 2 normal, 3 advanced
};

class DeleteSystemMessageParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    int messageId = 0;
};

class GetJXLGroupTableParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    int group = 0;  // GROUP_TYPE
};

class ActivateJXLGroupParameter : public NetworkTaskParameter {
public:
    void printParam() override;
    uint64_t groupId = 0;
    // printParam logs it as 0 or 1 after the group id.
    bool force = false;
};

// No printParam override, so start logs nothing for these arguments.
class HeroUpgradeParameter : public NetworkTaskParameter {
public:
    uint64_t heroId = 0;
    std::vector<uint64_t> materialIds;
};

class SaleEquipmentsParameter : public NetworkTaskParameter {
public:
    std::vector<uint64_t> equipmentIds;
};

class EvaluateEquipmentsParameter : public NetworkTaskParameter {
public:
    std::vector<uint64_t> equipmentIds;
};

class UpdateBattleCharacterInfoParameter : public NetworkTaskParameter {
public:
    bool detail = false;
    std::vector<uint64_t> heroIds;
};

class AcceptAchievementTaskParameter : public NetworkTaskParameter {
public:
    // Overridden with the same empty body as the base, so achievement arguments are not logged
    // either.
    void printParam() override {}
    std::string type;
    uint64_t param = 0;
};

class GetAchievementInfoTaskParameter : public NetworkTaskParameter {
public:
    void printParam() override {}
    std::string type;
};

class CreateAnabasisParameter : public NetworkTaskParameter {
public:
    // The record is a member of the parameter, so it stays valid until the task deletes its
    // parameter.
    OpenNewAnabasisRP rp;
};

class FinishAnabasisParameter : public NetworkTaskParameter {
public:
    FinishAnabasisRP rp;
};

class OpenNewGuoGuanActivityParameter : public NetworkTaskParameter {
public:
    OpenNewGuoGuanActivityRP rp;
};

class FinishGuoGuanActivityParameter : public NetworkTaskParameter {
public:
    uint64_t activityId = 0;
    // The activity id sits beside the record rather than inside it.
    FinishGuoGuanActivityRP rp;
};

class SignInParameter : public NetworkTaskParameter {
public:
    SignInRP rp;
};

class SignUpParameter : public NetworkTaskParameter {
public:
    SignUpRP rp;
};

class UpdateAccountGuideInfoParameter : public NetworkTaskParameter {
public:
    uint64_t uid = 0;
    UpdateAccountGuideInfoRP rp;
};

class FinishNanmanActivityParameter : public NetworkTaskParameter {
public:
    uint64_t nanmanId = 0;
    FinishNanmanActivityRP rp;
};

class FinishXutianActivityParameter : public NetworkTaskParameter {
public:
    uint64_t activityId = 0;
    ItemLoots loots;
};

class UpdateCharacterEquipmentsParameter : public NetworkTaskParameter {
public:
    uint64_t heroId = 0;
    UpdateCharacterEquipmentsRP rp;
};

// The records of task types that no starter creates.
class UploadPlayerDataTaskParameter : public NetworkTaskParameter {
public:
    // Held as a std::string, so it can carry any bytes, zeros included.
    std::string data;
};

class GetFriendCharacterEquipTaskParameter : public NetworkTaskParameter {
public:
    uint64_t uid = 0;
    uint64_t characterId = 0;
};

class OpenDianjiangCardsParameter : public NetworkTaskParameter {
public:
    std::vector<uint64_t> ids;
};

class UpdateAccountSettingInfoParameter : public NetworkTaskParameter {
public:
    uint64_t uid = 0;
    UpdateAccountSettingInfoRP rp;
};
