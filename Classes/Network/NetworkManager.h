#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/APIDataRecords.h"
#include "Network/NetworkTask.h"
#include "Network/QuvPlatform.h"

class BattleResult;
class FinishAnabasisSource;
class ItemLoots;
class NetworkErrorHandler;
class NetworkTaskParameter;
class NetworkTaskResponder;

// The registry of live tasks and the starters screens call. Owns its tasks from
// creation until they finish. Main thread only.
class NetworkManager {
public:
    static NetworkManager* sharedManager();
    virtual ~NetworkManager();

    // Registers a new task of the type (taking the parameter), then starts it when asked.
    NetworkTask* createTask(NetworkTaskType type, NetworkTaskParameter* parameter, NetworkTaskResponder* responder,
                            bool startNow);
    // The same for a task built by the caller (a subclass); the manager takes it.
    NetworkTask* addTask(NetworkTask* task, NetworkTaskType type, NetworkTaskParameter* parameter,
                         NetworkTaskResponder* responder, bool startNow);

    // The oldest task with the tag, or null.
    NetworkTask* getTaskByTag(int tag) const;
    NetworkTask* getTaskByID(unsigned int id) const;
    const std::vector<NetworkTask*>& getTasks() const { return m_tasks; }

    // Deletes a registered task; anything else is ignored. A task whose responder is
    // being told is deleted once that call returns.
    void removeTask(NetworkTask* task);
    void removeTaskByTag(int tag);
    // Detaches the responder from its tasks, which stay registered.
    void removeResponder(NetworkTaskResponder* responder);
    void removeAllTask();

    // Who handles refused sessions and versions (the flow controller); may be null.
    static void setErrorHandler(NetworkErrorHandler* handler) { s_errorHandler = handler; }
    static NetworkErrorHandler* getErrorHandler() { return s_errorHandler; }

    // Platform sign-in (type 4): a Game Center task for platform 3, else a social one.
    NetworkTask* getPlatformAuth(QUV_PLATFORM platform, NetworkTaskResponder* responder);
    // A bind task (type 3), not started: the caller starts it, or binds with startBind.
    NetworkTask* delayBindAccount(QUV_PLATFORM platform, const char* uid, const char* nickname, bool force,
                                  NetworkTaskResponder* responder);

    // The starters: each creates the task of its type with its parameter and starts it.
    // Account and sign-in.
    NetworkTask* getPlayerAchievementData(NetworkTaskResponder* responder, bool startNow);
    NetworkTask* getRandomDefinedNickname(NetworkTaskResponder* responder);
    NetworkTask* signUp(NetworkTaskResponder* responder, const SignUpRP& rp);
    NetworkTask* signIn(NetworkTaskResponder* responder, const SignInRP& rp);
    // Friends and stamina gifts.
    NetworkTask* getRecommendUsers(NetworkTaskResponder* responder);
    NetworkTask* getFriendsList(NetworkTaskResponder* responder);
    NetworkTask* searchPlayers(NetworkTaskResponder* responder, const char* nickname);
    NetworkTask* addFriend(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* acceptFriendRequest(NetworkTaskResponder* responder, int messageId, uint64_t uid, int requestId);
    NetworkTask* refuseFriendRequest(NetworkTaskResponder* responder, int messageId, uint64_t uid, int requestId);
    NetworkTask* deleteFriend(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* getFriendDetailInfo(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* getReinforcementPlayers(NetworkTaskResponder* responder);
    NetworkTask* getUnacceptedPowerMessageCount(NetworkTaskResponder* responder);
    NetworkTask* sendPowerToFriends(NetworkTaskResponder* responder, std::vector<uint64_t>& uids);
    NetworkTask* sendPowerToFriend(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* receivePowerFromFriends(NetworkTaskResponder* responder, std::vector<uint64_t>& uids);
    NetworkTask* receivePowerFromFriend(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* getFriendListForSentMePower(NetworkTaskResponder* responder);
    NetworkTask* getFriendListForAlreadySentPower(NetworkTaskResponder* responder);
    // Messages, counters, rewards, gifts and notices.
    NetworkTask* getSystemMessages(NetworkTaskResponder* responder);
    NetworkTask* deleteSystemMessage(NetworkTaskResponder* responder, int messageId);
    NetworkTask* getSystemBroadcast(NetworkTaskResponder* responder);
    NetworkTask* getSystemMessageCount(NetworkTaskResponder* responder);
    NetworkTask* getJXLMessageCount(NetworkTaskResponder* responder);
    NetworkTask* getSystemRewards(NetworkTaskResponder* responder);
    NetworkTask* acceptSystemReward(NetworkTaskResponder* responder, uint64_t awardId);
    NetworkTask* getRewardMessageCount(NetworkTaskResponder* responder);
    NetworkTask* getAchievementsCount(NetworkTaskResponder* responder);
    NetworkTask* getAchievementsInfo(NetworkTaskResponder* responder, std::string type);
    NetworkTask* acceptAchievement(NetworkTaskResponder* responder, std::string type, uint64_t param);
    NetworkTask* exchangeGift(NetworkTaskResponder* responder, std::string giftId);
    // Sets tag as the task's tag before starting it.
    NetworkTask* getAnnouncement(NetworkTaskResponder* responder, int tag);
    // Arena, settings, hero collection, campaign shop and shop. type:
    // ChallengePlayerInfo::CharacterType; openJinnang: 2 normal, 3 advanced;
    // pointCharacter: 1 yong, 2 hu, 3 shen1, 4 shen10.
    NetworkTask* getJWCRankData(NetworkTaskResponder* responder);
    NetworkTask* startJWC(NetworkTaskResponder* responder, uint64_t uid, int type, int rank);
    NetworkTask* finishJWC(NetworkTaskResponder* responder, uint64_t challengeId, bool win);
    NetworkTask* getComputerPlayerDetailInfo(NetworkTaskResponder* responder, uint64_t npcId);
    NetworkTask* buyJWCChallengeChances(NetworkTaskResponder* responder);
    NetworkTask* getJWCChallengePrice(NetworkTaskResponder* responder);
    NetworkTask* updateSettings(NetworkTaskResponder* responder, SettingsData& settings);
    NetworkTask* getSettings(NetworkTaskResponder* responder);
    NetworkTask* getJinnangInfo(NetworkTaskResponder* responder);
    NetworkTask* openJinnang(NetworkTaskResponder* responder, int type);
    NetworkTask* getZhaocaiInfo(NetworkTaskResponder* responder);
    NetworkTask* postZhaocai(NetworkTaskResponder* responder);
    NetworkTask* getPowerRecoverPrice(NetworkTaskResponder* responder);
    NetworkTask* buyPowerRecover(NetworkTaskResponder* responder);
    NetworkTask* getNPCModelOwnedRecord(NetworkTaskResponder* responder);
    NetworkTask* getJXLTable(NetworkTaskResponder* responder, GROUP_TYPE group);
    NetworkTask* activateJXLGroup(NetworkTaskResponder* responder, uint64_t groupId, bool force);
    NetworkTask* getPlayerAnabasisProgressData(NetworkTaskResponder* responder);
    // difficulty 0 normal, 1 hard; the first int is not used.
    NetworkTask* createAnabasis(NetworkTaskResponder* responder, int, int difficulty, int chapter, int section,
                                uint64_t reinforcementUid);
    // The campaign battle's server id and its outcome (a result code outside 1 to 4 is
    // sent as none); the first int is not used.
    NetworkTask* finishAnabasis(NetworkTaskResponder* responder, int, uint64_t battleId, const BattleResult& result);
    // The same from the battle's record; null, with a log line, without one.
    NetworkTask* finishAnabasis(NetworkTaskResponder* responder, int, const FinishAnabasisSource* battle);
    NetworkTask* getPriceForResetAnabasisChallengeTimes(NetworkTaskResponder* responder);
    NetworkTask* resetAnabasisChallengeTimes(NetworkTaskResponder* responder, int chapter, int section, int difficulty);
    NetworkTask* getShopPillsInfo(NetworkTaskResponder* responder);
    NetworkTask* buyShopPills(NetworkTaskResponder* responder, int amount);
    NetworkTask* getPointCharacterInfo(NetworkTaskResponder* responder);
    NetworkTask* pointCharacter(NetworkTaskResponder* responder, int type);
    // Heroes, equipment and souls.
    NetworkTask* getHeroUpgradeFullStuffs(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* getHeroUpgradeFullPreview(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* getHeroUpgradePreview(NetworkTaskResponder* responder, uint64_t heroId,
                                       std::vector<uint64_t>& materialIds);
    NetworkTask* upgradeHero(NetworkTaskResponder* responder, uint64_t heroId, std::vector<uint64_t>& materialIds);
    NetworkTask* updateCharacterEquipments(NetworkTaskResponder* responder, uint64_t heroId,
                                           UpdateCharacterEquipmentsRP& rp);
    NetworkTask* getHeroEvolvePreview(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* evolveHero(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* getHeroXiejiaPreview(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* postHeroXiejia(NetworkTaskResponder* responder, uint64_t heroId);
    NetworkTask* updateBattleCharacterInfo(NetworkTaskResponder* responder, bool detail,
                                           std::vector<uint64_t> heroIds);
    NetworkTask* previewEquipmentLevelUp(NetworkTaskResponder* responder, uint64_t equipmentId);
    NetworkTask* upgradeEquipmentLevel(NetworkTaskResponder* responder, uint64_t equipmentId);
    NetworkTask* evaluateEquipments(NetworkTaskResponder* responder, std::vector<uint64_t>& equipmentIds);
    NetworkTask* saleEquipments(NetworkTaskResponder* responder, const std::vector<uint64_t>& equipmentIds);
    NetworkTask* recruitCharacter(NetworkTaskResponder* responder, uint64_t soulModelId);
    NetworkTask* createEquipmentWithPiece(NetworkTaskResponder* responder, uint64_t pieceModelId);
    NetworkTask* getAccountGuideInfo(NetworkTaskResponder* responder, uint64_t uid);
    NetworkTask* updateAccountGuideInfo(NetworkTaskResponder* responder, uint64_t uid, UpdateAccountGuideInfoRP& rp);
    // Event modes.
    NetworkTask* getXutianStateToday(NetworkTaskResponder* responder);
    NetworkTask* openNewXutianActivity(NetworkTaskResponder* responder);
    NetworkTask* finishXutianActivity(NetworkTaskResponder* responder, uint64_t activityId, const ItemLoots& loots);
    NetworkTask* getNanmanStateToday(NetworkTaskResponder* responder);
    NetworkTask* openNewNanmanActivity(NetworkTaskResponder* responder);
    NetworkTask* requestMoreNanmanNpcs(NetworkTaskResponder* responder, uint64_t nanmanId);
    NetworkTask* finishNanmanActivity(NetworkTaskResponder* responder, uint64_t nanmanId, FinishNanmanActivityRP& rp);
    NetworkTask* getGuoGuanState(NetworkTaskResponder* responder);
    NetworkTask* openNewGuoGuanActivity(NetworkTaskResponder* responder, OpenNewGuoGuanActivityRP& rp);
    NetworkTask* finishGuoGuanActivity(NetworkTaskResponder* responder, uint64_t activityId,
                                       FinishGuoGuanActivityRP& rp);
    NetworkTask* getGuoGuanTops(NetworkTaskResponder* responder, DAY day);

private:
    NetworkManager() {}
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    static NetworkErrorHandler* s_errorHandler;
    std::vector<NetworkTask*> m_tasks;
};
