#pragma once

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "cocoa/CCObject.h"
#include "Network/AlertControlResponder.h"
#include "Network/APIDataRecords.h"
#include "Network/GonggaoControlResponder.h"
#include "Network/ObserverBase.h"
#include "Network/PlayerScenarios.h"
#include "Network/QuvPlatform.h"

class FightDataSource;
class ItemLoots;
class QuvHttpClient;
class QuvHttpResponse;
class TargetBase;

// The one object through which the game talks to its server. Each builder registers its
// target under the operation's message type and sends one request; the reply comes back
// on the main thread to onHttpRequestCompleted, which answers the target that sent it.
class QuvAPIHelper : public cc::CCObject,
                    public ObserverBase,
                    public AlertControlResponder,
                    public GonggaoControlResponder {
public:
    static QuvAPIHelper* getSharedInstance();

    // The server's base URL, http or https, ending in "/" (one is added when missing).
    static void setBaseURL(const std::string& url);
    static const std::string& getBaseURL();
    static const char* const kDefaultBaseURL;

    // The base URL, "/", version, "/", path; a null argument ends the text before it.
    std::string buildURL(const char* version, const char* path) const;
    // "Content-Type: application/json".
    void setDefaultFormatHttpHeader(std::vector<std::string>& lines) const;
    // The version, platform and channel lines.
    void setDefaultParamHttpHeader(std::vector<std::string>& lines) const;
    // "ad", "mac", "qq", "gamecenter", "wechat", "weibo" for 0 to 5; empty otherwise.
    static std::string getQuvPlatformName(int platform);

    // A flat reply object as texts by member name: strings as they are, booleans as
    // "true"/"false", numbers in decimal, null, arrays and objects empty. Any other
    // value gives the empty map.
    std::map<std::string, std::string> convertToMap(Json::Value value) const;
    // The "scenarios" list of a player-scenarios reply; empty for anything else.
    std::vector<ScenarioStruct> handlePlayerScenarios(const char* text) const;

    // The completion of every request.
    void onHttpRequestCompleted(QuvHttpClient* client, QuvHttpResponse* response);

    // The shape every builder shares: registers the target under the message type, then
    // sends one request tagged for it (the operation's name up to 51, the number in
    // decimal above) to buildURL("1", path). lines: the header lines; null for the four
    // default ones.
    void sendRequest(TargetBase* target, int messageType, int method, const std::string& path,
                     const std::string& body, const std::vector<std::string>* lines = nullptr);
    // The tag of the message type's requests.
    static std::string tagForMessageType(int messageType);
    // Text from users or data as one path segment: RFC 3986 unreserved bytes kept, the
    // rest (and a segment of dots) percent-encoded, so it cannot change the path.
    static std::string encodePathSegment(const std::string& text);

    // The two empty bodies: the JSON string "{}" and the empty object, styled.
    static const char* const kBraceStringBody;
    static const char* const kEmptyObjectBody;

    // The battle recorder the campaign finish request reads (not owned; null sends
    // "fightdata" as null).
    static void setFightDataSource(FightDataSource* source) { s_fightDataSource = source; }

    // The builders: each registers the target under its operation's message type and
    // sends one request; its reply comes back as the operation's callback.

    // Account, settings and player.
    // False, with nothing registered or sent, when the file is missing or empty.
    bool uploadAccountData(TargetBase* target, const std::string& path);
    void getAccountData(TargetBase* target);
    void bind(TargetBase* target, QUV_PLATFORM platform, const std::string& uid, bool force);
    void updateSettings(TargetBase* target, const SettingsData& settings);
    void getSettings(TargetBase* target);
    void getPredefinedNickname(TargetBase* target);
    void getPlayerInfo(TargetBase* target);

    // Awards, achievements, messages, announcements and gifts.
    void getPlayerAwardInfo(TargetBase* target);
    void receiveAward(TargetBase* target, uint64_t awardId);
    void getAwardCountWithoutReceive(TargetBase* target);
    void getPlayerAchievementsCount(TargetBase* target);
    void getPlayerAchievementsInfo(TargetBase* target, std::string type);
    void receiveAchievement(TargetBase* target, std::string type, uint64_t param);
    void exchangeGift(TargetBase* target, std::string giftId);
    void getAnnouncement(TargetBase* target);
    void getMessages(TargetBase* target);
    void deleteMessage(TargetBase* target, int messageId);
    void getMessagesCountWithoutHandle(TargetBase* target);

    // Friends and stamina gifts.
    void getFriendsList(TargetBase* target);
    void deleteFriendsByIDs(TargetBase* target, uint64_t uid);
    void addFriendsByIDs(TargetBase* target, uint64_t uid);
    void acceptFriendsRequestByIDs(TargetBase* target, uint64_t uid, int requestId);
    void refuseFriendsRequestByIDs(TargetBase* target, uint64_t uid, int requestId);
    void getFriendsRequestMessages(TargetBase* target);
    void getRecommendedFriends(TargetBase* target);
    void searchFriendByNickName(TargetBase* target, const std::string& nickname);
    void sendPowers(TargetBase* target, std::vector<uint64_t>& uids);
    void receivePowers(TargetBase* target, std::vector<uint64_t>& uids);
    void getFriendListOfSendPowersToMeWithNoReceive(TargetBase* target);
    void getFriendLatestScenarios(TargetBase* target, uint64_t uid);
    void getFriendCharacterEquipmentsInfo(TargetBase* target, uint64_t uid, uint64_t characterId);
    void getPlayersListOfProvideHelp(TargetBase* target);
    void getPowerCountWithoutAccepting(TargetBase* target);
    void getFriendListWithISendPowerToday(TargetBase* target);

    // Arena. type: ChallengePlayerInfo::CharacterType.
    void getChallengeInfo(TargetBase* target);
    void createChallenge(TargetBase* target, uint64_t uid, int type, int rank);
    void finishChallenge(TargetBase* target, uint64_t challengeId, bool win);
    void getBattleCharacterInfo(TargetBase* target, uint64_t npcId);

    // Shop. pointCharacter: 1 yong, 2 hu, 3 shen1, 4 shen10; openShopTalvekJinNang: 2
    // normal, 3 advanced; buyShopAnabasis: difficulty 0 normal, 1 hard.
    void getPointCharacterInfo(TargetBase* target);
    void pointCharacter(TargetBase* target, int category);
    void getShopCharactersInfo(TargetBase* target);
    void refreshShopCharactersInfo(TargetBase* target);
    void pointShopCharacter(TargetBase* target);
    void getShopCharactersStateInfo(TargetBase* target);
    void submitCharactersListOpened(TargetBase* target, std::vector<uint64_t> ids);
    void pointOneGroupCharacters(TargetBase* target);
    void pointSeveralGroupsCharacters(TargetBase* target);
    void getShopTalvekJinNangInfo(TargetBase* target);
    void openShopTalvekJinNang(TargetBase* target, int grade);
    void getPowerInfo(TargetBase* target);
    void buyPower(TargetBase* target);
    void getShopCoppersInfo(TargetBase* target);
    void dealShopCoppers(TargetBase* target);
    void buyChallengeTimes(TargetBase* target);
    void getBuyAvailableChallengeTimes(TargetBase* target);
    void getShopAnabasisInfo(TargetBase* target);
    void buyShopAnabasis(TargetBase* target, int difficulty, int chapter, int section);
    void getShopPillsInfo(TargetBase* target);
    void buyShopPills(TargetBase* target, int amount);

    // Heroes, equipment, souls and pieces.
    void getAllCharactersBriefInfo(TargetBase* target);
    void getCharacterDetailInfo(TargetBase* target, uint64_t characterId);
    void updateCharacterEquipments(TargetBase* target, uint64_t characterId, UpdateCharacterEquipmentsRP& rp);
    void createUpgradeCharactersLevelFullStuffs(TargetBase* target, uint64_t characterId);
    void createUpgradeCharactersLevelFullPreview(TargetBase* target, uint64_t characterId);
    void createUpgradeCharactersLevelPreview(TargetBase* target, uint64_t characterId, std::vector<uint64_t> consumedIds);
    void upgradeCharactersLevel(TargetBase* target, uint64_t characterId, std::vector<uint64_t> consumedIds);
    void getCharacterRatingInfo(TargetBase* target, uint64_t characterId);
    void upgradeCharacterRating(TargetBase* target, uint64_t characterId);
    void getCharacterRecoverInfo(TargetBase* target, uint64_t characterId);
    void recoverCharacter(TargetBase* target, uint64_t characterId);
    void updateBattleCharacterInfo(TargetBase* target, bool detail, std::vector<uint64_t> characterIds);
    void getEquipmentArmInfo(TargetBase* target);
    void getEquipmentArmorInfo(TargetBase* target);
    void getEquipmentOrnamentInfo(TargetBase* target);
    void previewEquipmentLevelUp(TargetBase* target, uint64_t equipmentId);
    void upgradeEquipmentLevel(TargetBase* target, uint64_t equipmentId);
    void evaluateEquipments(TargetBase* target, std::vector<uint64_t> equipmentIds);
    void saleEquipments(TargetBase* target, std::vector<uint64_t> equipmentIds);
    void getSoulsInfo(TargetBase* target);
    void recruitCharacter(TargetBase* target, uint64_t soulId);
    void getArmsPiecesInfo(TargetBase* target);
    void getArmorsPiecesInfo(TargetBase* target);
    void getOrnamentsPiecesInfo(TargetBase* target);
    void createEquipmentWithPiece(TargetBase* target, uint64_t pieceId);

    // Battle modes: the campaign, the hunt (xutian), the invasion (nanman) and the
    // ladder (guoguan).
    void openNewAnabasis(TargetBase* target, OpenNewAnabasisRP rp);
    void finishAnabasis(TargetBase* target, FinishAnabasisRP rp);
    void getAnabasisInfo(TargetBase* target);
    void getXutianStateToday(TargetBase* target);
    void openNewXutianActivity(TargetBase* target);
    void finishXutianActivity(TargetBase* target, uint64_t activityId, const ItemLoots& loots);
    void getNanmanStateToday(TargetBase* target);
    void openNewNanmanActivity(TargetBase* target);
    void requestMoreNanmanNpcs(TargetBase* target, uint64_t activityId);
    void finishNanmanActivity(TargetBase* target, uint64_t activityId, FinishNanmanActivityRP& rp);
    void getGuoGuanState(TargetBase* target);
    void openNewGuoGuanActivity(TargetBase* target, OpenNewGuoGuanActivityRP& rp);
    void finishGuoGuanActivity(TargetBase* target, uint64_t activityId, FinishGuoGuanActivityRP& rp);
    void getGuoGuanTops(TargetBase* target, DAY day);

    // Groups and the broadcast.
    void getSystemBroadcast(TargetBase* target);
    void getCharacterModelIDs(TargetBase* target);
    void getGroupInfo(TargetBase* target, GROUP_TYPE group);
    void activateGroup(TargetBase* target, uint64_t groupId, bool force);
    void getCanActivateGroupsCount(TargetBase* target);

    // Account settings and tutorial, nicknames, sign-up and sign-in.
    void getAccountSettingInfo(TargetBase* target, uint64_t accountId);
    void updateAccountSettingInfo(TargetBase* target, uint64_t accountId, UpdateAccountSettingInfoRP& rp);
    void getAccountGuideInfo(TargetBase* target, uint64_t accountId);
    void updateAccountGuideInfo(TargetBase* target, uint64_t accountId, UpdateAccountGuideInfoRP& rp);
    void getRandomDefinedNickname(TargetBase* target);
    void checkNicknameValidity(TargetBase* target, std::string nickname);
    void signUp(TargetBase* target, SignUpRP* rp);
    void signIn(TargetBase* target, SignInRP* rp);

private:
    QuvAPIHelper() {}

    static std::string s_baseURL;
    static FightDataSource* s_fightDataSource;
};
