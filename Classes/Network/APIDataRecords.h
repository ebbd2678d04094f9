#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// Plain value records the game exchanges with its server: request parameters (names
// ending in RP) read by the request builders, and reply records filled by the reply
// dispatcher (QuvReplyReader). Every field starts at its default; copies are deep.

// The code of a server text: first for names[0], first + 1 for names[1] and so on;
// otherwise when no name matches exactly (case included).
int codeOfName(const std::string& text, std::initializer_list<const char*> names, int first, int otherwise);

// ---- Request parameters ----

// Which hero-collection groups a request names.
enum GROUP_TYPE { GROUP_TYPE_HAN = 0, GROUP_TYPE_WARLORD = 1 };
// Which day's hunt ranking a request names.
enum DAY { DAY_TODAY = 0, DAY_YESTERDAY = 1 };

struct UpdateCharacterEquipmentsRP {
    struct EquipmentInfo {
        int slotType = 0;  // 1 arm, 2 armor, 3 ornament
        uint64_t uid = 0;  // the equipment
    };
    std::vector<EquipmentInfo> equipments;
};

// The statistics of one invasion squad.
struct NanmanNpcResult {
    int enemyTableId = 0;
    int kind = 0;  // 1 normal, 2 super enemy, 0 neither
    int teamId = 0;
    std::set<int> memberValues;
};

struct FinishNanmanActivityRP {
    int count = 0;
    std::vector<NanmanNpcResult> npcs;
};

struct UpdateAccountSettingInfoRP {
    bool music = false;
    bool sound = false;
    bool friendFlag = false;
};

struct UpdateAccountGuideInfoRP {
    int step = 0;
    bool finish = false;
};

// deviceKind: 1 iOS, 2 Android.
struct SignUpRP {
    int deviceKind = 0;
    std::string nickname;
    uint64_t character = 0;  // model id of the chosen starting hero
    std::string uid;         // the login identity
};

struct SignInRP {
    int deviceKind = 0;
    std::string uid;
};

struct OpenNewGuoGuanActivityRP {
    int attack = 0;
    int defense = 0;
};

struct FinishGuoGuanActivityRP {
    bool pass = false;
    float seconds = 0.0f;
};

struct OpenNewAnabasisRP {
    int degree = 0;  // 1 normal, 2 hard
    int chapter = 0;
    int section = 0;
    uint64_t reinforcement = 0;  // the helping player; 0 for none
    // "normal", "hard", or empty.
    std::string getGameDegreeDescription() const;
};

struct FinishAnabasisRP {
    uint64_t anabasisId = 0;
    int result = 0;  // 1 miss, 2 skip, 3 good, 4 perfect
    uint64_t copper = 0;
    // "miss", "skip", "good", "perfect", or empty.
    std::string getResultDescription() const;
};

// ---- Settings and account ----

// The player's sound switches as the server keeps them; a request built from the
// record carries only the switches named by mask (bit 0 music, bit 1 sound).
struct SettingsData {
    bool music = true;
    bool sound = true;
    int mask = 0;
};

struct GetUserTutorialResult {
    virtual ~GetUserTutorialResult() {}
    int step = 0;
    bool isFinish = false;
    uint64_t createAt = 0;
    uint64_t updateAt = 0;
};

struct CreateUserTutorialResult : GetUserTutorialResult {};

// ---- Heroes and equipment ----

struct CharacterInfo {
    uint64_t uid = 0;
    int model_id = 0;
    int level = 0;
    int experience = 0;
    int quality = 0;
    int quality_level = 0;
};

struct EquipmentInfo {
    uint64_t uid = 0;
    int model_id = 0;
    int level = 0;
    int quality = 0;
};

struct EquipmentsMapCharacters {
    uint64_t equipmentUid = 0;
    uint64_t characterUid = 0;
};

// ---- Awards ----

struct Stuff {
    // "silvers" 2, "golds" 3, anything else 1.
    static int getType(std::string& text);
    int type = 1;
    uint64_t amount = 0;
};

struct ChampionshipAwardData {
    virtual ~ChampionshipAwardData() {}
    int rank = 0;
};

struct ChallengeAwardData : ChampionshipAwardData {
    uint64_t time = 0;
    std::string office;
};

struct PlayerAwardInfo {
    // "championship" 1, "challenge" 2, "alpha" 3, anything else 0.
    static int getType(std::string& text);
    uint64_t uid = 0;
    int type = 0;
    uint64_t createAt = 0;
    uint64_t expireIn = 0;
    Stuff stuff;
    ChallengeAwardData challengeData;        // read when type is 2
    ChampionshipAwardData championshipData;  // read when type is 1
};

struct GetAwardCountWithoutReceiveResult {
    int count = 0;
};

// ---- Arena and championship ----

struct ChallengePlayerInfo {
    enum CharacterType { CHARACTER_TYPE_NONE = 0, CHARACTER_TYPE_NPC = 1, CHARACTER_TYPE_PLAYER = 2 };
    uint64_t uid = 0;
    std::string nickname;
    std::string office;
    int salary = 0;
    int point = 0;
    int characterModelId = 0;
    int characterLevel = 0;
    int rank = 0;
    uint64_t score = 0;
    CharacterType type = CHARACTER_TYPE_NONE;
};

struct ChallengePlayerInfos {
    ChallengePlayerInfos() { reset(); }
    void reset();
    int remainTimes = 0;
    std::vector<ChallengePlayerInfo> top;
    std::vector<ChallengePlayerInfo> front;
    std::vector<ChallengePlayerInfo> back;
    ChallengePlayerInfo self;
};

struct CreateChallengeResult {
    // From a 200 reply. The challenge id is a server id like any other: 64 bits.
    uint64_t challengeUid = 0;
    std::vector<CharacterInfo> characters;
    std::vector<EquipmentInfo> equipments;
    std::vector<EquipmentsMapCharacters> equipmentsMapCharacters;
    // From a 403 refusal.
    bool lackBalance = false;
    bool purchasable = false;
    int purchasableTimes = 0;
    uint64_t price = 0;
    int challengeTimes = 0;
};

struct FinishChallengeResult {
    int rank = 0;
    uint64_t score = 0;
    std::string office;
    int salary = 0;
    int point = 0;
};

struct ChampionshipPlayerInfo {
    uint64_t uid = 0;
    std::string nickname;
    int characterModelId = 0;
    int characterLevel = 0;
    int wins = 0;
    int rank = 0;
    uint64_t score = 0;
};

struct BuyChallengeTimesResult {
    uint64_t silvers = 0;
    int remain_times = 0;
    int purchasable_times = 0;
};

struct GetBuyAvailableChallengeTimesResult {
    uint64_t silvers = 0;
    uint64_t price = 0;
    bool open = false;
    int amount = 0;
    int purchasable_times = 0;
};

// ---- Friends ----

struct Friend {
    uint64_t uid = 0;
    std::string nickname;
    int characterModelId = 0;
    int characterLevel = 0;
    int force = 0;
};

struct FriendsRequestMessage {
    std::vector<Friend> addList;
    std::vector<Friend> acceptList;
    std::vector<Friend> refuseList;
    std::vector<Friend> deleteList;
};

struct Reinforcement {
    uint64_t playerUid = 0;
    std::string playerNickname;
    bool isFriend = false;
    bool isInvite = false;
    uint64_t characterUid = 0;
    int characterModelId = 0;
    int characterLevel = 0;
    int characterExperience = 0;
    int characterQuality = 0;
    int characterQualityLevel = 0;
};

struct GetPowerCountWithoutAcceptingResult {
    bool isNew = false;
    int count = 0;
};

// ---- Messages and broadcasts ----

struct FriendMessageData {
    uint64_t uid = 0;
    int type = 1;  // 2 accept, 3 refuse, 4 delete, 5 add
    std::string nickname;
    int character_model_id = 0;
    int character_level = 0;
    int request_uid = 0;
};

struct ChallengeMessageData {
    bool win = false;
    int rank = 0;
    uint64_t uid = 0;
    std::string nickname;
};

struct Message {
    Message() { reset(); }
    void reset();
    int message_uid = 0;
    int type = 1;      // 2 event, 3 notice, 4 text
    int sub_type = 1;  // 2 friend, 3 challenge
    uint64_t create_at = 0;
    FriendMessageData friendData;        // sub_type 2
    ChallengeMessageData challengeData;  // sub_type 3
};

struct GetMessagesResult {
    std::vector<Message> now;
    std::vector<Message> history;
};

struct GetMessagesCountWithoutHandleResult {
    int count = 0;
};

struct GetSystemBroadcastResult {
    std::vector<std::string> broadcast;
    int interval = 0;
};

// ---- Hero collection ----

struct Group {
    // The attribute a bonus adds to.
    enum ADDITION_TYPE { ADDITION_TYPE_NONE = 1, ADDITION_TYPE_ATTACK = 2, ADDITION_TYPE_DEFENSE = 3, ADDITION_TYPE_LIFE = 4 };
    uint64_t id = 0;
    std::string name;
    std::vector<uint64_t> model_ids;
    int addition_amount = 0;
    bool is_active = false;
    ADDITION_TYPE addition_type = ADDITION_TYPE_NONE;
};

struct GetCharacterModelIDsResult {
    std::vector<uint64_t> holding;
    std::vector<uint64_t> held;
};

struct GetGroupInfoResult {
    int groups_count = 0;
    int active_groups_count = 0;
    int add_attack = 0;
    int add_defense = 0;
    int add_life = 0;
    Group::ADDITION_TYPE percent_addition_type = Group::ADDITION_TYPE_NONE;
    int percent_addition_amount = 0;
    std::vector<Group> groups;
};

struct GetCanActivateGroupsCountResult {
    bool has_new = false;
    int count = 0;
    int han = 0;
    int warlord = 0;
};

// ---- Shop ----

struct GetShopCharactersInfoResult {
    std::vector<int> character_model_ids;
    uint64_t price_refresh = 0;
    uint64_t price_choice = 0;
    std::vector<uint64_t> time_refresh;
    uint64_t time_choice = 0;
};

struct RefreshShopCharactersInfoResult : GetShopCharactersInfoResult {};

struct PointShopCharacterResult {
    int type = 1;  // 2 soul, 3 character
    int model_id = 0;
    uint64_t amount = 0;  // of a soul
    uint64_t uid = 0;     // of a hero
};

struct ShopCharactersStateResult {
    uint64_t price_one_group = 0;
    uint64_t price_several_groups = 0;
    uint64_t countdown = 0;
    bool history = false;
    int number_of_group = 0;
    std::vector<uint64_t> remainder;
    std::vector<uint64_t> open;
};

struct PointOneGroupCharactersResult {
    virtual ~PointOneGroupCharactersResult() {}
    int number_of_group = 0;
    std::vector<uint64_t> character_model_ids;
};

struct PointSeveralGroupsCharactersResult : PointOneGroupCharactersResult {};

struct GetShopCoppersInfoResult {
    uint64_t silvers = 0;
    uint64_t coppers = 0;
    bool open = false;
    uint64_t price = 0;
    uint64_t amount = 0;
    int times = 0;
};

struct DealShopCoppersResult : GetShopCoppersInfoResult {};

struct GetPowerInfoResult {
    uint64_t silvers = 0;
    int points = 0;
    bool lack_balance = true;
    int times = 0;
};

struct BuyPowerResult {
    int powers = 0;
    uint64_t silvers = 0;
    int times = 0;
};
