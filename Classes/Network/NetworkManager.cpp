/*
 * Builds and tracks the client's network tasks. Each starter fills a parameter object for its
 * operation and passes it, with a numeric task type and the screen's responder, to createTask,
 * which wraps a new NetworkTask and hands it to addTask. addTask links the task to this manager
 * and appends it to m_tasks, the one list that the lookups, removals and destructor all walk, then
 * starts it unless the caller starts it later. Removal deletes a task at once unless its responder
 * is being told; in that case the task is only unlisted and marked to delete itself when that call
 * returns. Removals copy or collect from m_tasks before deleting, so no loop walks the vector
 * while it shrinks.
 */
#include "Network/NetworkManager.h"

#include <algorithm>

#include "Data/ItemLoots.h"
#include "Network/BattleResult.h"
#include "Network/FinishAnabasisSource.h"
#include "Network/GameCenterNetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "support/ccLog.h"

// Null until setErrorHandler is called; the manager only stores the pointer and hands it out
// through getErrorHandler.
NetworkErrorHandler* NetworkManager::s_errorHandler = nullptr;

NetworkManager* NetworkManager::sharedManager()
{
    // Created on the first call and kept from then on; nothing in this file deletes it, so the
    // destructor below never runs for the shared instance through this code.
    static NetworkManager* s_manager = new NetworkManager();
    return s_manager;
}

// Goes through removeAllTask, so a task whose responder is still being told is not deleted here
// but left to delete itself when that call returns.
NetworkManager::~NetworkManager() { removeAllTask(); }

NetworkTask* NetworkManager::createTask(NetworkTaskType type, NetworkTaskParameter* parameter,
                                        NetworkTaskResponder* responder, bool startNow)
{
    // The new task goes straight to addTask, which takes it over; the parameter may be null for
    // operations that send no arguments.
    return addTask(new NetworkTask(), type, parameter, responder, startNow);
}

NetworkTask* NetworkManager::addTask(NetworkTask* task, NetworkTaskType type, NetworkTaskParameter* parameter,
                                     NetworkTaskResponder* responder, bool startNow)
{
    // Manager, type, parameter and responder are all set before the task is listed or started, so
    // start() sees a fully configured task; the task holds the parameter from here on.
    task->setManager(this);
    task->setType(type);
    task->setParameter(parameter);
    task->setResponder(responder);
    // Listed before start(), so getTaskByID and getTaskByTag already find the task while start()
    // runs.
    m_tasks.push_back(task);
    // With startNow false the task stays in m_tasks, idle, until the caller calls start() on it.
    if (startNow)
        task->start();
    return task;
}

NetworkTask* NetworkManager::getTaskByTag(int tag) const
{
    // Linear scan in registration order, so with duplicate tags the earliest-added task wins,
    // whether it has started or not.
    for (NetworkTask* task : m_tasks)
        if (task->getTag() == tag)
            return task;
    return nullptr;
}

NetworkTask* NetworkManager::getTaskByID(unsigned int id) const
{
    // Linear scan over the listed tasks; the first task in registration order whose own id matches
    // is returned.
    for (NetworkTask* task : m_tasks)
        if (task->getTaskID() == id)
            return task;
    return nullptr;
}

void NetworkManager::removeTask(NetworkTask* task)
{
    // Only pointer values are compared, so a pointer that is no longer listed, including one
    // already removed, returns here without being dereferenced.
    auto found = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (found == m_tasks.end())
        return;
    // Unlisted first in both branches, so no lookup and no later removal can reach the task again.
    m_tasks.erase(found);
    // Deleting a task while its responder is being told would free the object that call is still
    // running in, so such a task is only marked here.
    if (task->m_inResponder) {
        // Its taskFinished is still on the stack and deletes it on the way out.
        task->m_manager = nullptr;
        task->m_deleteWhenFinished = true;
        return;
    }
    delete task;
}

void NetworkManager::removeTaskByTag(int tag)
{
    // Matches are gathered first because removeTask erases from m_tasks, which would break a
    // range-for still walking that vector; every task with the tag is removed, not only the
    // oldest.
    std::vector<NetworkTask*> tagged;
    for (NetworkTask* task : m_tasks)
        if (task->getTag() == tag)
            tagged.push_back(task);
    for (NetworkTask* task : tagged)
        removeTask(task);
}

void NetworkManager::removeResponder(NetworkTaskResponder* responder)
{
    // Only the responder pointer is cleared: the tasks stay listed and keep running, their
    // outcomes reaching no responder, and tasks of other responders are untouched.
    for (NetworkTask* task : m_tasks)
        if (task->getResponder() == responder)
            task->setResponder(nullptr);
}

void NetworkManager::removeAllTask()
{
    // Works on a copy since each removeTask erases from m_tasks; tasks inside their responder
    // survive until that call returns, so m_tasks can be empty while such tasks still exist.
    std::vector<NetworkTask*> tasks = m_tasks;
    for (NetworkTask* task : tasks)
        removeTask(task);
}

NetworkTask* NetworkManager::getPlatformAuth(QUV_PLATFORM platform, NetworkTaskResponder* responder)
{
    BindAccountTaskParameter* parameter = new BindAccountTaskParameter();
    parameter->platform = platform;
    // Only QUV_PLATFORM_GAMECENTER gets the GameCenterNetworkTask subclass; every other platform
    // gets a plain NetworkTask, and either way the task has type 4 and starts at once.
    NetworkTask* task = platform == QUV_PLATFORM_GAMECENTER ? new GameCenterNetworkTask() : new NetworkTask();
    return addTask(task, 4, parameter, responder, true);
}

NetworkTask* NetworkManager::delayBindAccount(QUV_PLATFORM platform, const char* uid, const char* nickname, bool force,
                                              NetworkTaskResponder* responder)
{
    BindAccountTaskParameter* parameter = new BindAccountTaskParameter();
    parameter->platform = platform;
    // A null uid or nickname is stored as an empty string, since assigning a null char pointer to
    // std::string is undefined behaviour.
    parameter->uid = uid ? uid : "";
    parameter->nickname = nickname ? nickname : "";
    parameter->force = force;
    // Not started: the task stays listed and idle until the caller starts it.
    return createTask(3, parameter, responder, false);
}

namespace {

// A plain parameter whose JSON holds one named argument.
template <class Value>
NetworkTaskParameter* jsonParameter(const char* key, Value value)
{
    // The starter passes the result to createTask, which takes it; the key is written into the
    // parameter's JSON value, so each call yields an object with exactly one member.
    NetworkTaskParameter* parameter = new NetworkTaskParameter();
    parameter->value[key] = value;
    return parameter;
}

NetworkTaskParameter* idParameter(const char* key, uint64_t id)
{
    // Wrapped explicitly as Json::UInt64 so the whole 64-bit id is stored, with no narrower or
    // ambiguous conversion.
    return jsonParameter(key, Json::Value(static_cast<Json::UInt64>(id)));
}

HeroUpgradeParameter* heroUpgrade(uint64_t heroId, const std::vector<uint64_t>& materialIds)
{
    // The full-stuffs and full-preview starters pass an empty material list; the preview and
    // upgrade starters pass the chosen materials.
    HeroUpgradeParameter* parameter = new HeroUpgradeParameter();
    parameter->heroId = heroId;
    parameter->materialIds = materialIds;
    return parameter;
}

AddFriendsTaskParameter* friendParameter(uint64_t uid, int requestId, int messageId)
{
    // addFriend and deleteFriend pass 0 for both requestId and messageId; only accepting or
    // refusing a request fills them.
    AddFriendsTaskParameter* parameter = new AddFriendsTaskParameter();
    parameter->uid = uid;
    parameter->requestId = requestId;
    parameter->messageId = messageId;
    return parameter;
}

} // namespace

NetworkTask* NetworkManager::getPlayerAchievementData(NetworkTaskResponder* responder, bool startNow)
{
    // One of the few starters where the caller decides whether the task starts now.
    return createTask(5, nullptr, responder, startNow);
}

NetworkTask* NetworkManager::getRandomDefinedNickname(NetworkTaskResponder* responder)
{
    return createTask(96, nullptr, responder, true);
}

NetworkTask* NetworkManager::signUp(NetworkTaskResponder* responder, const SignUpRP& rp)
{
    SignUpParameter* parameter = new SignUpParameter();
    parameter->rp = rp;
    return createTask(98, parameter, responder, true);
}

NetworkTask* NetworkManager::signIn(NetworkTaskResponder* responder, const SignInRP& rp)
{
    SignInParameter* parameter = new SignInParameter();
    parameter->rp = rp;
    return createTask(99, parameter, responder, true);
}

NetworkTask* NetworkManager::getRecommendUsers(NetworkTaskResponder* responder)
{
    return createTask(6, nullptr, responder, true);
}

NetworkTask* NetworkManager::getFriendsList(NetworkTaskResponder* responder)
{
    return createTask(7, nullptr, responder, true);
}

NetworkTask* NetworkManager::searchPlayers(NetworkTaskResponder* responder, const char* nickname)
{
    SearchPlayersTaskParameter* parameter = new SearchPlayersTaskParameter();
    // A null nickname is sent as an empty string, as in delayBindAccount.
    parameter->nickname = nickname ? nickname : "";
    return createTask(8, parameter, responder, true);
}

NetworkTask* NetworkManager::addFriend(NetworkTaskResponder* responder, uint64_t uid)
{
    return createTask(9, friendParameter(uid, 0, 0), responder, true);
}

NetworkTask* NetworkManager::acceptFriendRequest(NetworkTaskResponder* responder, int messageId, uint64_t uid,
                                                 int requestId)
{
    // The arguments arrive as messageId, uid, requestId, but friendParameter takes uid, requestId,
    // messageId; keep this reordering in step if either signature changes.
    return createTask(11, friendParameter(uid, requestId, messageId), responder, true);
}

NetworkTask* NetworkManager::refuseFriendRequest(NetworkTaskResponder* responder, int messageId, uint64_t uid,
                                                 int requestId)
{
    // Same reordering as acceptFriendRequest, under its own task type.
    return createTask(12, friendParameter(uid, requestId, messageId), responder, true);
}

NetworkTask* NetworkManager::deleteFriend(NetworkTaskResponder* responder, uint64_t uid)
{
    return createTask(13, friendParameter(uid, 0, 0), responder, true);
}

NetworkTask* NetworkManager::getFriendDetailInfo(NetworkTaskResponder* responder, uint64_t uid)
{
    GetFriendDetailInfoTaskParameter* parameter = new GetFriendDetailInfoTaskParameter();
    parameter->uid = uid;
    return createTask(14, parameter, responder, true);
}

NetworkTask* NetworkManager::getReinforcementPlayers(NetworkTaskResponder* responder)
{
    return createTask(16, nullptr, responder, true);
}

NetworkTask* NetworkManager::getUnacceptedPowerMessageCount(NetworkTaskResponder* responder)
{
    return createTask(21, nullptr, responder, true);
}

NetworkTask* NetworkManager::sendPowerToFriends(NetworkTaskResponder* responder, std::vector<uint64_t>& uids)
{
    SendPowerTaskParameter* parameter = new SendPowerTaskParameter();
    parameter->uids = uids;
    return createTask(23, parameter, responder, true);
}

NetworkTask* NetworkManager::sendPowerToFriend(NetworkTaskResponder* responder, uint64_t uid)
{
    // A one-element list, so the single and batch forms create the same task type with the same
    // parameter shape.
    std::vector<uint64_t> uids(1, uid);
    return sendPowerToFriends(responder, uids);
}

NetworkTask* NetworkManager::receivePowerFromFriends(NetworkTaskResponder* responder, std::vector<uint64_t>& uids)
{
    ReceivePowerTaskParameter* parameter = new ReceivePowerTaskParameter();
    parameter->uids = uids;
    return createTask(24, parameter, responder, true);
}

NetworkTask* NetworkManager::receivePowerFromFriend(NetworkTaskResponder* responder, uint64_t uid)
{
    // Wrapped as a one-element list, as in sendPowerToFriend.
    std::vector<uint64_t> uids(1, uid);
    return receivePowerFromFriends(responder, uids);
}

NetworkTask* NetworkManager::getFriendListForSentMePower(NetworkTaskResponder* responder)
{
    return createTask(25, nullptr, responder, true);
}

NetworkTask* NetworkManager::getFriendListForAlreadySentPower(NetworkTaskResponder* responder)
{
    return createTask(26, nullptr, responder, true);
}

NetworkTask* NetworkManager::getSystemMessages(NetworkTaskResponder* responder)
{
    return createTask(17, nullptr, responder, true);
}

NetworkTask* NetworkManager::deleteSystemMessage(NetworkTaskResponder* responder, int messageId)
{
    DeleteSystemMessageParameter* parameter = new DeleteSystemMessageParameter();
    parameter->messageId = messageId;
    return createTask(18, parameter, responder, true);
}

NetworkTask* NetworkManager::getSystemBroadcast(NetworkTaskResponder* responder)
{
    return createTask(19, nullptr, responder, true);
}

NetworkTask* NetworkManager::getSystemMessageCount(NetworkTaskResponder* responder)
{
    return createTask(20, nullptr, responder, true);
}

NetworkTask* NetworkManager::getJXLMessageCount(NetworkTaskResponder* responder)
{
    return createTask(22, nullptr, responder, true);
}

NetworkTask* NetworkManager::getSystemRewards(NetworkTaskResponder* responder)
{
    return createTask(106, nullptr, responder, true);
}

NetworkTask* NetworkManager::acceptSystemReward(NetworkTaskResponder* responder, uint64_t awardId)
{
    AcceptSystemRewardTaskParameter* parameter = new AcceptSystemRewardTaskParameter();
    parameter->awardId = awardId;
    return createTask(107, parameter, responder, true);
}

NetworkTask* NetworkManager::getRewardMessageCount(NetworkTaskResponder* responder)
{
    return createTask(108, nullptr, responder, true);
}

NetworkTask* NetworkManager::getAchievementsCount(NetworkTaskResponder* responder)
{
    return createTask(109, nullptr, responder, true);
}

NetworkTask* NetworkManager::getAchievementsInfo(NetworkTaskResponder* responder, std::string type)
{
    GetAchievementInfoTaskParameter* parameter = new GetAchievementInfoTaskParameter();
    // Moved in, since the string was taken by value.
    parameter->type = std::move(type);
    return createTask(110, parameter, responder, true);
}

NetworkTask* NetworkManager::acceptAchievement(NetworkTaskResponder* responder, std::string type, uint64_t param)
{
    AcceptAchievementTaskParameter* parameter = new AcceptAchievementTaskParameter();
    parameter->type = std::move(type);
    parameter->param = param;
    return createTask(111, parameter, responder, true);
}

NetworkTask* NetworkManager::exchangeGift(NetworkTaskResponder* responder, std::string giftId)
{
    // Value deduces as std::string, so the gift id is stored as a JSON string under giftID.
    return createTask(112, jsonParameter("giftID", giftId), responder, true);
}

NetworkTask* NetworkManager::getAnnouncement(NetworkTaskResponder* responder, int tag)
{
    // Created unstarted so the tag is in place before start(); a getTaskByTag lookup made while it
    // starts or runs finds it by this tag.
    NetworkTask* task = createTask(113, nullptr, responder, false);
    task->setTag(tag);
    task->start();
    return task;
}

NetworkTask* NetworkManager::getJWCRankData(NetworkTaskResponder* responder)
{
    return createTask(27, nullptr, responder, true);
}

NetworkTask* NetworkManager::startJWC(NetworkTaskResponder* responder, uint64_t uid, int type, int rank)
{
    JWCStartParameter* parameter = new JWCStartParameter();
    parameter->uid = uid;
    parameter->type = type;
    parameter->rank = rank;
    return createTask(28, parameter, responder, true);
}

NetworkTask* NetworkManager::finishJWC(NetworkTaskResponder* responder, uint64_t challengeId, bool win)
{
    JWCFinishParameter* parameter = new JWCFinishParameter();
    parameter->challengeId = challengeId;
    parameter->win = win;
    return createTask(29, parameter, responder, true);
}

NetworkTask* NetworkManager::getComputerPlayerDetailInfo(NetworkTaskResponder* responder, uint64_t npcId)
{
    GetComputerPlayerDetailInfoParameter* parameter = new GetComputerPlayerDetailInfoParameter();
    parameter->npcId = npcId;
    return createTask(30, parameter, responder, true);
}

NetworkTask* NetworkManager::buyJWCChallengeChances(NetworkTaskResponder* responder)
{
    return createTask(31, nullptr, responder, true);
}

NetworkTask* NetworkManager::getJWCChallengePrice(NetworkTaskResponder* responder)
{
    return createTask(32, nullptr, responder, true);
}

NetworkTask* NetworkManager::updateSettings(NetworkTaskResponder* responder, SettingsData& settings)
{
    UpdateSettingsTaskParameter* parameter = new UpdateSettingsTaskParameter();
    parameter->settings = settings;
    return createTask(33, parameter, responder, true);
}

NetworkTask* NetworkManager::getSettings(NetworkTaskResponder* responder) { return createTask(34, nullptr, responder, true); }

NetworkTask* NetworkManager::getJinnangInfo(NetworkTaskResponder* responder)
{
    return createTask(38, nullptr, responder, true);
}

NetworkTask* NetworkManager::openJinnang(NetworkTaskResponder* responder, int type)
{
    OpenJinnangParameter* parameter = new OpenJinnangParameter();
    parameter->type = type;
    return createTask(39, parameter, responder, true);
}

NetworkTask* NetworkManager::getZhaocaiInfo(NetworkTaskResponder* responder)
{
    return createTask(44, nullptr, responder, true);
}

NetworkTask* NetworkManager::postZhaocai(NetworkTaskResponder* responder) { return createTask(45, nullptr, responder, true); }

NetworkTask* NetworkManager::getPowerRecoverPrice(NetworkTaskResponder* responder)
{
    return createTask(46, nullptr, responder, true);
}

NetworkTask* NetworkManager::buyPowerRecover(NetworkTaskResponder* responder)
{
    return createTask(47, nullptr, responder, true);
}

NetworkTask* NetworkManager::getNPCModelOwnedRecord(NetworkTaskResponder* responder)
{
    return createTask(49, nullptr, responder, true);
}

NetworkTask* NetworkManager::getJXLTable(NetworkTaskResponder* responder, GROUP_TYPE group)
{
    GetJXLGroupTableParameter* parameter = new GetJXLGroupTableParameter();
    parameter->group = group;
    return createTask(50, parameter, responder, true);
}

NetworkTask* NetworkManager::activateJXLGroup(NetworkTaskResponder* responder, uint64_t groupId, bool force)
{
    ActivateJXLGroupParameter* parameter = new ActivateJXLGroupParameter();
    parameter->groupId = groupId;
    parameter->force = force;
    return createTask(51, parameter, responder, true);
}

NetworkTask* NetworkManager::getPlayerAnabasisProgressData(NetworkTaskResponder* responder)
{
    return createTask(52, nullptr, responder, true);
}

NetworkTask* NetworkManager::createAnabasis(NetworkTaskResponder* responder, int, int difficulty, int chapter,
                                            int section, uint64_t reinforcementUid)
{
    CreateAnabasisParameter* parameter = new CreateAnabasisParameter();
    // Maps the caller's difficulty to the server's degree: 0 gives 1, 1 gives 2, and any other
    // value, such as 2 or -1, gives 0. The first int argument is ignored.
    parameter->rp.degree = difficulty == 0 ? 1 : difficulty == 1 ? 2 : 0;
    parameter->rp.chapter = chapter;
    parameter->rp.section = section;
    parameter->rp.reinforcement = reinforcementUid;
    return createTask(53, parameter, responder, true);
}

NetworkTask* NetworkManager::finishAnabasis(NetworkTaskResponder* responder, int, uint64_t battleId,
                                            const BattleResult& result)
{
    FinishAnabasisParameter* parameter = new FinishAnabasisParameter();
    parameter->rp.anabasisId = battleId;
    parameter->rp.copper = result.copper;
    // Result codes 1 through 4 pass through unchanged and anything else is sent as 0: 3 stays 3,
    // while 5 or -1 becomes 0.
    parameter->rp.result = result.result >= 1 && result.result <= 4 ? result.result : 0;
    return createTask(54, parameter, responder, true);
}

NetworkTask* NetworkManager::finishAnabasis(NetworkTaskResponder* responder, int unused,
                                            const FinishAnabasisSource* battle)
{
    // No task is created or listed without a battle, so callers get null and must check the return
    // before using it.
    if (!battle) {
        cc::CCLog("NetworkManager: no battle to finish");
        return nullptr;
    }
    // Forwards to the overload above with the battle's server id and outcome, so the same result
    // clamp applies.
    return finishAnabasis(responder, unused, battle->getAnabasisID(), battle->getBattleResult());
}

NetworkTask* NetworkManager::getPriceForResetAnabasisChallengeTimes(NetworkTaskResponder* responder)
{
    return createTask(55, nullptr, responder, true);
}

NetworkTask* NetworkManager::resetAnabasisChallengeTimes(NetworkTaskResponder* responder, int chapter, int section,
                                                         int difficulty)
{
    // Built by hand as a three-key JSON object; difficulty goes out as given, without the degree
    // mapping that createAnabasis applies.
    NetworkTaskParameter* parameter = new NetworkTaskParameter();
    parameter->value["chapter"] = chapter;
    parameter->value["section"] = section;
    parameter->value["difficulty"] = difficulty;
    return createTask(56, parameter, responder, true);
}

NetworkTask* NetworkManager::getShopPillsInfo(NetworkTaskResponder* responder)
{
    return createTask(57, nullptr, responder, true);
}

NetworkTask* NetworkManager::buyShopPills(NetworkTaskResponder* responder, int amount)
{
    // The amount is stored as a JSON integer with no range check here, so zero or negative values
    // reach the task as given.
    return createTask(58, jsonParameter("amount", amount), responder, true);
}

NetworkTask* NetworkManager::getPointCharacterInfo(NetworkTaskResponder* responder)
{
    return createTask(104, nullptr, responder, true);
}

NetworkTask* NetworkManager::pointCharacter(NetworkTaskResponder* responder, int type)
{
    return createTask(105, jsonParameter("type", type), responder, true);
}

NetworkTask* NetworkManager::getHeroUpgradeFullStuffs(NetworkTaskResponder* responder, uint64_t heroId)
{
    // Empty material list: this request names only the hero.
    return createTask(59, heroUpgrade(heroId, {}), responder, true);
}

NetworkTask* NetworkManager::getHeroUpgradeFullPreview(NetworkTaskResponder* responder, uint64_t heroId)
{
    return createTask(60, heroUpgrade(heroId, {}), responder, true);
}

NetworkTask* NetworkManager::getHeroUpgradePreview(NetworkTaskResponder* responder, uint64_t heroId,
                                                   std::vector<uint64_t>& materialIds)
{
    return createTask(61, heroUpgrade(heroId, materialIds), responder, true);
}

NetworkTask* NetworkManager::upgradeHero(NetworkTaskResponder* responder, uint64_t heroId,
                                         std::vector<uint64_t>& materialIds)
{
    return createTask(62, heroUpgrade(heroId, materialIds), responder, true);
}

NetworkTask* NetworkManager::updateCharacterEquipments(NetworkTaskResponder* responder, uint64_t heroId,
                                                       UpdateCharacterEquipmentsRP& rp)
{
    UpdateCharacterEquipmentsParameter* parameter = new UpdateCharacterEquipmentsParameter();
    parameter->heroId = heroId;
    parameter->rp = rp;
    return createTask(66, parameter, responder, true);
}

NetworkTask* NetworkManager::getHeroEvolvePreview(NetworkTaskResponder* responder, uint64_t heroId)
{
    // The same characterID key serves the evolve and xiejia previews and posts, each under its own
    // task type.
    return createTask(67, idParameter("characterID", heroId), responder, true);
}

NetworkTask* NetworkManager::evolveHero(NetworkTaskResponder* responder, uint64_t heroId)
{
    return createTask(68, idParameter("characterID", heroId), responder, true);
}

NetworkTask* NetworkManager::getHeroXiejiaPreview(NetworkTaskResponder* responder, uint64_t heroId)
{
    return createTask(69, idParameter("characterID", heroId), responder, true);
}

NetworkTask* NetworkManager::postHeroXiejia(NetworkTaskResponder* responder, uint64_t heroId)
{
    return createTask(70, idParameter("characterID", heroId), responder, true);
}

NetworkTask* NetworkManager::updateBattleCharacterInfo(NetworkTaskResponder* responder, bool detail,
                                                       std::vector<uint64_t> heroIds)
{
    UpdateBattleCharacterInfoParameter* parameter = new UpdateBattleCharacterInfoParameter();
    parameter->detail = detail;
    // heroIds was taken by value and is moved into the parameter, leaving the caller's vector
    // untouched.
    parameter->heroIds = std::move(heroIds);
    return createTask(71, parameter, responder, true);
}

NetworkTask* NetworkManager::previewEquipmentLevelUp(NetworkTaskResponder* responder, uint64_t equipmentId)
{
    return createTask(75, idParameter("equipmentID", equipmentId), responder, true);
}

NetworkTask* NetworkManager::upgradeEquipmentLevel(NetworkTaskResponder* responder, uint64_t equipmentId)
{
    return createTask(76, idParameter("equipmentID", equipmentId), responder, true);
}

NetworkTask* NetworkManager::evaluateEquipments(NetworkTaskResponder* responder, std::vector<uint64_t>& equipmentIds)
{
    EvaluateEquipmentsParameter* parameter = new EvaluateEquipmentsParameter();
    parameter->equipmentIds = equipmentIds;
    return createTask(77, parameter, responder, true);
}

NetworkTask* NetworkManager::saleEquipments(NetworkTaskResponder* responder, const std::vector<uint64_t>& equipmentIds)
{
    SaleEquipmentsParameter* parameter = new SaleEquipmentsParameter();
    parameter->equipmentIds = equipmentIds;
    return createTask(78, parameter, responder, true);
}

NetworkTask* NetworkManager::recruitCharacter(NetworkTaskResponder* responder, uint64_t soulModelId)
{
    return createTask(83, idParameter("soulModelID", soulModelId), responder, true);
}

NetworkTask* NetworkManager::createEquipmentWithPiece(NetworkTaskResponder* responder, uint64_t pieceModelId)
{
    return createTask(87, idParameter("pieceModelID", pieceModelId), responder, true);
}

NetworkTask* NetworkManager::getAccountGuideInfo(NetworkTaskResponder* responder, uint64_t uid)
{
    // Sent under the key uID, while updateAccountGuideInfo sets the uid field of its own parameter
    // type.
    return createTask(94, idParameter("uID", uid), responder, true);
}

NetworkTask* NetworkManager::updateAccountGuideInfo(NetworkTaskResponder* responder, uint64_t uid,
                                                    UpdateAccountGuideInfoRP& rp)
{
    UpdateAccountGuideInfoParameter* parameter = new UpdateAccountGuideInfoParameter();
    parameter->uid = uid;
    parameter->rp = rp;
    return createTask(95, parameter, responder, true);
}

NetworkTask* NetworkManager::getXutianStateToday(NetworkTaskResponder* responder)
{
    return createTask(79, nullptr, responder, true);
}

NetworkTask* NetworkManager::openNewXutianActivity(NetworkTaskResponder* responder)
{
    return createTask(80, nullptr, responder, true);
}

NetworkTask* NetworkManager::finishXutianActivity(NetworkTaskResponder* responder, uint64_t activityId,
                                                  const ItemLoots& loots)
{
    FinishXutianActivityParameter* parameter = new FinishXutianActivityParameter();
    parameter->activityId = activityId;
    parameter->loots = loots;
    return createTask(81, parameter, responder, true);
}

NetworkTask* NetworkManager::getNanmanStateToday(NetworkTaskResponder* responder)
{
    return createTask(88, nullptr, responder, true);
}

NetworkTask* NetworkManager::openNewNanmanActivity(NetworkTaskResponder* responder)
{
    return createTask(89, nullptr, responder, true);
}

NetworkTask* NetworkManager::requestMoreNanmanNpcs(NetworkTaskResponder* responder, uint64_t nanmanId)
{
    // The nanman id goes out whole under nanmanID, through the same 64-bit wrapping as other ids.
    return createTask(90, idParameter("nanmanID", nanmanId), responder, true);
}

NetworkTask* NetworkManager::finishNanmanActivity(NetworkTaskResponder* responder, uint64_t nanmanId,
                                                  FinishNanmanActivityRP& rp)
{
    FinishNanmanActivityParameter* parameter = new FinishNanmanActivityParameter();
    parameter->nanmanId = nanmanId;
    parameter->rp = rp;
    return createTask(91, parameter, responder, true);
}

NetworkTask* NetworkManager::getGuoGuanState(NetworkTaskResponder* responder)
{
    return createTask(100, nullptr, responder, true);
}

NetworkTask* NetworkManager::openNewGuoGuanActivity(NetworkTaskResponder* responder, OpenNewGuoGuanActivityRP& rp)
{
    OpenNewGuoGuanActivityParameter* parameter = new OpenNewGuoGuanActivityParameter();
    parameter->rp = rp;
    return createTask(101, parameter, responder, true);
}

NetworkTask* NetworkManager::finishGuoGuanActivity(NetworkTaskResponder* responder, uint64_t activityId,
                                                   FinishGuoGuanActivityRP& rp)
{
    FinishGuoGuanActivityParameter* parameter = new FinishGuoGuanActivityParameter();
    parameter->activityId = activityId;
    parameter->rp = rp;
    return createTask(102, parameter, responder, true);
}

NetworkTask* NetworkManager::getGuoGuanTops(NetworkTaskResponder* responder, DAY day)
{
    // DAY is cast to int because the parameter's JSON value stores it as a plain integer.
    return createTask(103, jsonParameter("day", static_cast<int>(day)), responder, true);
}
