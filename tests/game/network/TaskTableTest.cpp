/*
 * Drives every NetworkManager starter, and every task type that has no starter, against a
 * recording test server, one row per task. For each row, TaskTableTest::run starts the task and
 * delivers it. It then checks the task type, the HTTP method, the path under the API prefix, the
 * exact JSON body where a row gives one, and the dynamic class of the result the responder
 * receives. taskTable and unstartedTypes only build rows, and every row is answered by one
 * catch-all JSON reply. Three further tests cover tasks that must fail on the next tick without
 * sending anything, parameters of the wrong class, and the headers carried by the account-data
 * upload and download.
 */
#include <functional>
#include <iterator>
#include <string>
#include <typeindex>
#include <vector>

#include "Data/ItemLoots.h"
#include "Network/BattleResult.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/QuvAPIHelper.h"
#include "NetworkFixture.h"
#include "TempFolders.h"

using testsupport::HttpReply;

namespace {

using M = NetworkManager;
using Responder = NetworkTaskResponder;

// One starter and what its task does: the task type, the request it sends, and the
// class of the result its responder receives.
struct Row {
    // Starts the task on the given manager with the given responder and returns it. run passes its
    // own recording responder here, so it can see the outcome and the result class.
    std::function<NetworkTask*(M*, Responder*)> start;
    // The number getType must report. For unstartedTypes it is also the type number handed to
    // createTask.
    int type;
    const char* method;
    // The path without the API prefix. run adds the prefix through apiPath before comparing with
    // the recorded target, so percent-encoding such as a%20b must already appear here.
    std::string target;
    // Compared with typeid of the result object itself, so a subclass of NetworkTaskResult never
    // matches kPlain.
    std::type_index result;
    const char* body;  // checked when not null
};

// The result class for rows whose responder receives the base NetworkTaskResult itself, not a
// typed subclass.
const std::type_index kPlain = typeid(NetworkTaskResult);

std::vector<Row> taskTable()
{
    // Several rows share a type on purpose, to pin how each starter fills the same request. Type
    // 23 comes from both sendPowerToFriend and sendPowerToFriends with the same body. Type 53
    // appears three times: difficulty 0, 1 and 2 send degree "normal", "hard" and an empty string,
    // and reinforcement 0 goes out as null while 8 goes out as 8.
    return {
        // Account and sign-in.
        {[](M* m, Responder* r) { return m->getPlayerAchievementData(r, true); }, 5, "GET", "players", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->getRandomDefinedNickname(r); }, 96, "POST", "nicknames", kPlain, "{}\n"},
        {[](M* m, Responder* r) {
             // deviceKind 1 selects the signup/ios path and does not appear in the body. The body
             // holds only character, nickname and uid, with the keys in sorted order.
             SignUpRP rp;
             rp.deviceKind = 1;
             rp.nickname = "Liu";
             rp.character = 3;
             rp.uid = "U";
             return m->signUp(r, rp);
         },
         98, "POST", "signup/ios", kPlain,
         "{\n   \"character\" : 3,\n   \"nickname\" : \"Liu\",\n   \"uid\" : \"U\"\n}\n"},
        {[](M* m, Responder* r) {
             // The sign-in body carries the uid alone, and the device kind again picks the ios
             // path.
             SignInRP rp;
             rp.deviceKind = 1;
             rp.uid = "U";
             return m->signIn(r, rp);
         },
         99, "POST", "signin/ios", kPlain, "{\n   \"uid\" : \"U\"\n}\n"},
        // Friends and stamina gifts.
        {[](M* m, Responder* r) { return m->getRecommendUsers(r); }, 6, "GET", "friends/recommendation", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->getFriendsList(r); }, 7, "GET", "friends", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->searchPlayers(r, "a b"); }, 8, "GET", "friends/search/a%20b", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->addFriend(r, 4); }, 9, "POST", "friends/4/requests", kPlain, "{}\n"},
        {[](M* m, Responder* r) { return m->acceptFriendRequest(r, 1, 4, 2); }, 11, "PUT", "friends/4/requests/2", kPlain,
         "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->refuseFriendRequest(r, 1, 4, 2); }, 12, "DELETE", "friends/4/requests/2",
         kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->deleteFriend(r, 4); }, 13, "DELETE", "friends/4", kPlain, "{}\n"},
        {[](M* m, Responder* r) { return m->getFriendDetailInfo(r, 4); }, 14, "GET", "friends/4/latest_scenarios", kPlain,
         nullptr},
        {[](M* m, Responder* r) { return m->getReinforcementPlayers(r); }, 16, "GET", "friends/reinforcements", kPlain,
         nullptr},
        {[](M* m, Responder* r) { return m->getUnacceptedPowerMessageCount(r); }, 21, "GET",
         "friends/receive_powers/count", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->sendPowerToFriend(r, 5); }, 23, "POST", "friends/send_powers", kPlain,
         "{\n   \"friends\" : [ 5 ]\n}\n"},
        {[](M* m, Responder* r) {
             // A list of one id builds the same type 23 request and body as sendPowerToFriend(5)
             // in the row above.
             std::vector<uint64_t> uids = {5};
             return m->sendPowerToFriends(r, uids);
         },
         23, "POST", "friends/send_powers", kPlain, "{\n   \"friends\" : [ 5 ]\n}\n"},
        {[](M* m, Responder* r) { return m->receivePowerFromFriend(r, 5); }, 24, "PUT", "friends/receive_powers", kPlain,
         "{\n   \"friends\" : [ 5 ]\n}\n"},
        {[](M* m, Responder* r) { return m->getFriendListForSentMePower(r); }, 25, "GET", "friends/receive_powers", kPlain,
         nullptr},
        {[](M* m, Responder* r) { return m->getFriendListForAlreadySentPower(r); }, 26, "GET", "friends/send_powers",
         kPlain, nullptr},
        // Messages, counters, rewards, gifts and notices.
        {[](M* m, Responder* r) { return m->getSystemMessages(r); }, 17, "GET", "messages",
         typeid(GetSystemMessageTaskResult), nullptr},
        {[](M* m, Responder* r) { return m->deleteSystemMessage(r, 8); }, 18, "DELETE", "messages/8", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getSystemBroadcast(r); }, 19, "GET", "system/broadcast",
         typeid(GetBroadcastResult), nullptr},
        {[](M* m, Responder* r) { return m->getSystemMessageCount(r); }, 20, "GET", "messages/count",
         typeid(GetSystemMessageCountTaskResult), nullptr},
        {[](M* m, Responder* r) { return m->getJXLMessageCount(r); }, 22, "GET", "groups/count",
         typeid(GetJXLMessageCountTaskResult), nullptr},
        {[](M* m, Responder* r) { return m->getSystemRewards(r); }, 106, "GET", "awards", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->acceptSystemReward(r, 12); }, 107, "DELETE", "awards/12", kPlain, "{}\n"},
        {[](M* m, Responder* r) { return m->getRewardMessageCount(r); }, 108, "GET", "awards/count", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->getAchievementsCount(r); }, 109, "GET", "awards/achievement", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->getAchievementsInfo(r, "daily"); }, 110, "POST", "awards/achievement", kPlain,
         "{\n   \"type\" : \"daily\"\n}\n"},
        {[](M* m, Responder* r) { return m->acceptAchievement(r, "daily", 3); }, 111, "DELETE", "awards/achievement",
         kPlain, "{\n   \"param\" : 3,\n   \"type\" : \"daily\"\n}\n"},
        {[](M* m, Responder* r) { return m->exchangeGift(r, "G/1"); }, 112, "DELETE", "gifts/G%2F1", kPlain, "{}\n"},
        {[](M* m, Responder* r) { return m->getAnnouncement(r, 7); }, 113, "GET", "system/announcements", kPlain, nullptr},
        // Arena, settings, hero collection, campaign shop and shop.
        {[](M* m, Responder* r) { return m->getJWCRankData(r); }, 27, "GET", "challenges", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->startJWC(r, 42, 2, 7); }, 28, "POST", "challenges", kPlain,
         "{\n   \"rank\" : 7,\n   \"type\" : \"player\",\n   \"uid\" : 42\n}\n"},
        {[](M* m, Responder* r) { return m->finishJWC(r, 5000000000ull, true); }, 29, "DELETE", "challenges/5000000000",
         kPlain, "{\n   \"win\" : true\n}\n"},
        {[](M* m, Responder* r) { return m->getComputerPlayerDetailInfo(r, 77); }, 30, "GET", "npcs/77/battle_characters",
         typeid(GetComputerDetailInfoResult), nullptr},
        {[](M* m, Responder* r) { return m->buyJWCChallengeChances(r); }, 31, "POST", "shop/challenges",
         typeid(BuyJWCChallengeTicketResult), "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getJWCChallengePrice(r); }, 32, "GET", "shop/challenges",
         typeid(GetJWCChallengePriceResult), nullptr},
        {[](M* m, Responder* r) {
             // With music off and mask 1, the body holds only the music key. Neither sound nor
             // mask appears in what is sent.
             SettingsData settings;
             settings.music = false;
             settings.mask = 1;
             return m->updateSettings(r, settings);
         },
         33, "PUT", "user/settings", kPlain, "{\n   \"music\" : false\n}\n"},
        {[](M* m, Responder* r) { return m->getSettings(r); }, 34, "GET", "user/settings", typeid(GetSettingsTaskResult),
         nullptr},
        {[](M* m, Responder* r) { return m->getJinnangInfo(r); }, 38, "GET", "shop/boxs", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->openJinnang(r, 2); }, 39, "POST", "shop/boxs", kPlain,
         "{\n   \"type\" : \"normal\"\n}\n"},
        {[](M* m, Responder* r) { return m->getZhaocaiInfo(r); }, 44, "GET", "shop/coppers", typeid(GetZhaocaiInfoResult),
         nullptr},
        {[](M* m, Responder* r) { return m->postZhaocai(r); }, 45, "POST", "shop/coppers", typeid(GetZhaocaiInfoResult),
         "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getPowerRecoverPrice(r); }, 46, "GET", "shop/powers",
         typeid(GetPowerRecoverPriceResult), nullptr},
        {[](M* m, Responder* r) { return m->buyPowerRecover(r); }, 47, "POST", "shop/powers",
         typeid(BuyPowerRecoverResult), "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getNPCModelOwnedRecord(r); }, 49, "GET", "groups/character_model_ids",
         typeid(GetNPCModelOwnedRecordResult), nullptr},
        {[](M* m, Responder* r) { return m->getJXLTable(r, GROUP_TYPE_HAN); }, 50, "GET", "groups/han",
         typeid(GetJXLGroupTableResult), nullptr},
        {[](M* m, Responder* r) { return m->activateJXLGroup(r, 7, true); }, 51, "PUT", "groups/7?force=true", kPlain,
         "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getPlayerAnabasisProgressData(r); }, 52, "GET", "anabasis", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->createAnabasis(r, 99, 1, 2, 3, 0); }, 53, "POST", "anabasis", kPlain,
         "{\n   \"chapter\" : 2,\n   \"degree\" : \"hard\",\n   \"reinforcement\" : null,\n   \"section\" : 3\n}\n"},
        {[](M* m, Responder* r) { return m->createAnabasis(r, 99, 0, 2, 3, 8); }, 53, "POST", "anabasis", kPlain,
         "{\n   \"chapter\" : 2,\n   \"degree\" : \"normal\",\n   \"reinforcement\" : 8,\n   \"section\" : 3\n}\n"},
        {[](M* m, Responder* r) { return m->createAnabasis(r, 99, 2, 2, 3, 0); }, 53, "POST", "anabasis", kPlain,
         "{\n   \"chapter\" : 2,\n   \"degree\" : \"\",\n   \"reinforcement\" : null,\n   \"section\" : 3\n}\n"},
        {[](M* m, Responder* r) {
             // Result 7 goes out as an empty "result" string. The copper goes under process, with
             // fightdata null, and the 64-bit battle id 5000000000 stays whole in the path.
             BattleResult result;
             result.copper = 250;
             result.result = 7;
             return m->finishAnabasis(r, 99, 5000000000ull, result);
         },
         54, "DELETE", "anabasis/5000000000", kPlain,
         "{\n   \"process\" : {\n      \"copper\" : 250,\n      \"fightdata\" : null\n   },\n   \"result\" : \"\"\n}\n"},
        {[](M* m, Responder* r) { return m->getPriceForResetAnabasisChallengeTimes(r); }, 55, "GET", "shop/anabasis",
         kPlain, nullptr},
        {[](M* m, Responder* r) { return m->resetAnabasisChallengeTimes(r, 3, 5, 1); }, 56, "POST", "shop/anabasis",
         kPlain, "{\n   \"chapter\" : 3,\n   \"degree\" : \"hard\",\n   \"section\" : 5\n}\n"},
        {[](M* m, Responder* r) { return m->getShopPillsInfo(r); }, 57, "GET", "shop/pills", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->buyShopPills(r, 3); }, 58, "POST", "shop/pills", kPlain,
         "{\n   \"amount\" : 3\n}\n"},
        {[](M* m, Responder* r) { return m->getPointCharacterInfo(r); }, 104, "GET", "shop/characters", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->pointCharacter(r, 4); }, 105, "POST", "shop/characters", kPlain,
         "{\n   \"category\" : \"shen10\"\n}\n"},
        // Heroes, equipment and souls.
        {[](M* m, Responder* r) { return m->getHeroUpgradeFullStuffs(r, 5); }, 59, "GET", "characters/5/level/full/stuffs",
         kPlain, nullptr},
        {[](M* m, Responder* r) { return m->getHeroUpgradeFullPreview(r, 5); }, 60, "GET",
         "characters/5/level/full/preview", kPlain, nullptr},
        {[](M* m, Responder* r) {
             // One material id goes into the characters array of a PUT to the preview path.
             std::vector<uint64_t> ids = {6};
             return m->getHeroUpgradePreview(r, 5, ids);
         },
         61, "PUT", "characters/5/level/preview", kPlain, "{\n   \"characters\" : [ 6 ]\n}\n"},
        {[](M* m, Responder* r) {
             // An empty id list is sent as "characters": null, not as an empty array. The nanman
             // row further down sends its empty npcs list as [] instead.
             std::vector<uint64_t> ids;
             return m->upgradeHero(r, 5, ids);
         },
         62, "PUT", "characters/5/level", kPlain, "{\n   \"characters\" : null\n}\n"},
        {[](M* m, Responder* r) {
             // The pair {3, 9} is written as an object with type "ornament" and uid 9, inside an
             // equipments array.
             UpdateCharacterEquipmentsRP rp;
             rp.equipments = {{3, 9}};
             return m->updateCharacterEquipments(r, 5, rp);
         },
         66, "PUT", "characters/5/equipments", kPlain,
         "{\n   \"equipments\" : [\n      {\n         \"type\" : \"ornament\",\n         \"uid\" : 9\n      }\n   ]\n}\n"},
        {[](M* m, Responder* r) { return m->getHeroEvolvePreview(r, 5); }, 67, "GET", "characters/5/rating/preview",
         kPlain, nullptr},
        {[](M* m, Responder* r) { return m->evolveHero(r, 5); }, 68, "PUT", "characters/5/rating", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getHeroXiejiaPreview(r, 5); }, 69, "GET", "characters/5/recover/preview",
         kPlain, nullptr},
        {[](M* m, Responder* r) { return m->postHeroXiejia(r, 5); }, 70, "PUT", "characters/5/recover", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->updateBattleCharacterInfo(r, true, {2, 1}); }, 71, "PUT",
         "characters/battle?detail=true", kPlain, "{\n   \"characters\" : [ 2, 1 ]\n}\n"},
        {[](M* m, Responder* r) { return m->previewEquipmentLevelUp(r, 6); }, 75, "PUT", "equipments/6/level/preview",
         kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->upgradeEquipmentLevel(r, 6); }, 76, "PUT", "equipments/6/level", kPlain,
         "\"{}\"\n"},
        {[](M* m, Responder* r) {
             // Valuation sends the ids under equipments with PUT. The sale row after it sends the
             // same body with DELETE.
             std::vector<uint64_t> ids = {6};
             return m->evaluateEquipments(r, ids);
         },
         77, "PUT", "equipments/valuation", kPlain, "{\n   \"equipments\" : [ 6 ]\n}\n"},
        {[](M* m, Responder* r) { return m->saleEquipments(r, {6}); }, 78, "DELETE", "equipments", kPlain,
         "{\n   \"equipments\" : [ 6 ]\n}\n"},
        {[](M* m, Responder* r) { return m->recruitCharacter(r, 9); }, 83, "POST", "souls/9/character", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->createEquipmentWithPiece(r, 9); }, 87, "POST", "pieces/9/equipment", kPlain,
         "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->getAccountGuideInfo(r, 9); }, 94, "GET", "accounts/9/guide", kPlain, nullptr},
        {[](M* m, Responder* r) {
             // Only step is set, and finish goes out as false beside it.
             UpdateAccountGuideInfoRP rp;
             rp.step = 4;
             return m->updateAccountGuideInfo(r, 9, rp);
         },
         95, "PUT", "accounts/9/guide", kPlain, "{\n   \"finish\" : false,\n   \"step\" : 4\n}\n"},
        // Event modes.
        {[](M* m, Responder* r) { return m->getXutianStateToday(r); }, 79, "GET", "xutian", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->openNewXutianActivity(r); }, 80, "POST", "xutian", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) {
             // The loot {2, 1, 1, 300} goes out as the array [2, 1, "npc", 300], with its third
             // member written as a name. An empty process object is sent next to it.
             ItemLoots loots;
             loots.obtainedLoots = {{2, 1, 1, 300}};
             return m->finishXutianActivity(r, 6, loots);
         },
         81, "DELETE", "xutian/6", kPlain,
         "{\n   \"loots\" : [\n      [ 2, 1, \"npc\", 300 ]\n   ],\n   \"process\" : {}\n}\n"},
        {[](M* m, Responder* r) { return m->getNanmanStateToday(r); }, 88, "GET", "nanman", kPlain, nullptr},
        {[](M* m, Responder* r) { return m->openNewNanmanActivity(r); }, 89, "POST", "nanman", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) { return m->requestMoreNanmanNpcs(r, 4); }, 90, "PUT", "nanman/4", kPlain, "\"{}\"\n"},
        {[](M* m, Responder* r) {
             // A count of 1 with no npcs sends an empty npcs array and an empty process object.
             FinishNanmanActivityRP rp;
             rp.count = 1;
             return m->finishNanmanActivity(r, 4, rp);
         },
         91, "DELETE", "nanman/4", kPlain, "{\n   \"count\" : 1,\n   \"npcs\" : [],\n   \"process\" : {}\n}\n"},
        {[](M* m, Responder* r) { return m->getGuoGuanState(r); }, 100, "GET", "guoguan", kPlain, nullptr},
        {[](M* m, Responder* r) {
             // Only attack is set, so defense goes out as 0.
             OpenNewGuoGuanActivityRP rp;
             rp.attack = 1;
             return m->openNewGuoGuanActivity(r, rp);
         },
         101, "POST", "guoguan", kPlain, "{\n   \"attack\" : 1,\n   \"defense\" : 0\n}\n"},
        {[](M* m, Responder* r) {
             // seconds is nested under process, and pass goes out as false.
             FinishGuoGuanActivityRP rp;
             rp.seconds = 0.5f;
             return m->finishGuoGuanActivity(r, 3, rp);
         },
         102, "DELETE", "guoguan/3", kPlain,
         "{\n   \"pass\" : false,\n   \"process\" : {\n      \"seconds\" : 0.5\n   }\n}\n"},
        {[](M* m, Responder* r) { return m->getGuoGuanTops(r, DAY_TODAY); }, 103, "GET", "guoguan/tops/today", kPlain,
         nullptr},
    };
}

// The task types no starter creates, started with the parameter each expects.
std::vector<Row> unstartedTypes()
{
    // Captures the type number and the parameter pointer, so the row can start the task later
    // through createTask, the entry point taking a type number instead of a typed starter.
    auto make = [](int type, NetworkTaskParameter* parameter) {
        return [type, parameter](M* m, Responder* r) { return m->createTask(type, parameter, r, true); };
    };
    // Builds a plain NetworkTaskParameter whose value holds one key. The matching types take path
    // parts from it: characterID 5 gives characters/5, uID 9 gives accounts/9/settings, and
    // nickName "A B" gives nicknames/A%20B/usability. Type 65, given only isDetailed, asks for
    // characters/0.
    auto json = [](const char* key, Json::Value value) {
        NetworkTaskParameter* parameter = new NetworkTaskParameter();
        parameter->value[key] = value;
        return parameter;
    };
    // The typed parameters are built before the rows, so the lambdas made by make can capture
    // their pointers. Each one is used by exactly one row.
    GetFriendCharacterEquipTaskParameter* equip = new GetFriendCharacterEquipTaskParameter();
    equip->uid = 4;
    equip->characterId = 5;
    // ids 1 and 2 come out under the open key of the type 43 body.
    OpenDianjiangCardsParameter* cards = new OpenDianjiangCardsParameter();
    cards->ids = {1, 2};
    // Only uid is set. It fills the accounts/9/settings path, and the friend, music and sound
    // flags all go out as false.
    UpdateAccountSettingInfoParameter* settings = new UpdateAccountSettingInfoParameter();
    settings->uid = 9;
    // Some of these types share a method and path with a starter's type: 35's GET shop/characters
    // matches 104, and 37's POST matches 105. In those cases the result class is what tells the
    // rows apart.
    return {
        {make(2, nullptr), 2, "GET", "user/xml", typeid(DownloadAccountDataResult), nullptr},
        {make(10, nullptr), 10, "GET", "friends/messages", kPlain, nullptr},
        {make(15, equip), 15, "GET", "friends/4/characters/5/equipments", kPlain, nullptr},
        {make(35, nullptr), 35, "GET", "shop/characters", typeid(GetDianjiangInfoResult), nullptr},
        {make(36, nullptr), 36, "PUT", "shop/characters", typeid(GetDianjiangInfoResult), nullptr},
        {make(37, nullptr), 37, "POST", "shop/characters", typeid(StartDianjiangResult), nullptr},
        {make(40, nullptr), 40, "GET", "shop/characters_status", typeid(GetLastDianjiangCardsInfoResult), nullptr},
        {make(41, nullptr), 41, "POST", "shop/one_group_characters", typeid(DianjiangCardsResult), nullptr},
        {make(42, nullptr), 42, "POST", "shop/several_group_characters", typeid(DianjiangCardsResult), nullptr},
        {make(43, cards), 43, "PUT", "shop/characters_status", kPlain, "{\n   \"open\" : [ 1, 2 ]\n}\n"},
        {make(48, nullptr), 48, "GET", "user/predefined_nickname", typeid(GetRecommendNameResult), nullptr},
        {make(63, nullptr), 63, "GET", "characters", kPlain, nullptr},
        {make(64, json("characterID", 5)), 64, "GET", "characters/5", kPlain, nullptr},
        {make(65, json("isDetailed", true)), 65, "GET", "characters/0", kPlain, nullptr},
        {make(72, nullptr), 72, "GET", "equipments/arms", kPlain, nullptr},
        {make(73, nullptr), 73, "GET", "equipments/armors", kPlain, nullptr},
        {make(74, nullptr), 74, "GET", "equipments/ornaments", kPlain, nullptr},
        {make(82, nullptr), 82, "GET", "souls", kPlain, nullptr},
        {make(84, nullptr), 84, "GET", "pieces/arms", kPlain, nullptr},
        {make(85, nullptr), 85, "GET", "pieces/armors", kPlain, nullptr},
        {make(86, nullptr), 86, "GET", "pieces/ornaments", kPlain, nullptr},
        {make(92, json("uID", 9)), 92, "GET", "accounts/9/settings", kPlain, nullptr},
        {make(93, settings), 93, "PUT", "accounts/9/settings", kPlain,
         "{\n   \"friend\" : false,\n   \"music\" : false,\n   \"sound\" : false\n}\n"},
        {make(97, json("nickName", "A B")), 97, "GET", "nicknames/A%20B/usability", kPlain, nullptr},
    };
}

class TaskTableTest : public NetworkFixture {
protected:
    // Runs the rows one after another on the same fixture and server. Each row must produce
    // exactly one request and exactly one successful outcome before the next row starts.
    void run(const std::vector<Row>& rows)
    {
        // An answer every operation takes: with the numbers the purchases' replies must carry.
        server->otherwise(
            HttpReply::json(200, R"({"silvers": 0, "coppers": 0, "powers": 0, "points": 0, "remain_times": 0,
                                 "purchasable_times": 0, "price": 0, "amount": 0, "times": 0})"));
        // The shared manager, used by every row, so its task list must be empty again after each
        // row.
        NetworkManager* manager = NetworkManager::sharedManager();
        for (const Row& row : rows) {
            // Labels every failure inside the loop body with the row's target, since rows can
            // share a type number.
            SCOPED_TRACE(row.target);
            RecordingResponder responder;
            std::vector<std::type_index> results;
            // typeid on the dereferenced pointer gives the dynamic class of the result, which is
            // then compared with the row's result field.
            responder.onFinish = [&results](NetworkTask*, NetworkTaskResult* result) { results.push_back(typeid(*result)); };
            // Counting before the start lets the check below demand exactly one new request. A
            // starter that sent nothing, or sent twice, fails there.
            const size_t before = server->requestCount();
            NetworkTask* task = row.start(manager, &responder);
            // The type is read straight after creation, before the task has been delivered.
            EXPECT_EQ(task->getType(), row.type);
            // The request and the responder's outcome are checked only after deliverAll has run.
            deliverAll();
            ASSERT_EQ(server->requestCount(), before + 1);
            // This row's request is the last one recorded, since the count rose by exactly one.
            const testsupport::RecordedRequest request = server->requests().back();
            EXPECT_EQ(request.method, row.method);
            EXPECT_EQ(request.target, apiPath(row.target));
            if (row.body) {
                EXPECT_EQ(request.body, row.body);
            }
            // A responder called twice, or never, fails here before the result class is read.
            ASSERT_EQ(responder.outcomes.size(), 1u);
            EXPECT_FALSE(responder.outcomes[0].failed);
            EXPECT_EQ(results.at(0), row.result);
            // The manager's task list must be empty after delivery, so no finished task is left
            // behind for the next row.
            EXPECT_TRUE(manager->getTasks().empty());
        }
    }
};

// Runs all of taskTable in order, on one fixture.
TEST_F(TaskTableTest, EveryStarterSendsItsRequestAndEndsWithItsResult) { run(taskTable()); }

// Runs the types that no starter creates, each with the parameter built for it in unstartedTypes.
TEST_F(TaskTableTest, TypesWithoutStarterStillRunTheirOperation) { run(unstartedTypes()); }

// The four tasks are: a type 1 upload of a file that does not exist, type 53 with no parameter,
// and types 0 and 114, which lie outside the table. Each must fail without sending a request.
TEST_F(TaskTableTest, TasksThatCannotRunEndAsFailedOnTheNextFrame)
{
    NetworkManager* manager = NetworkManager::sharedManager();
    RecordingResponder responder;
    UploadPlayerDataTaskParameter* missing = new UploadPlayerDataTaskParameter();
    missing->data = folders->data() + "no-such-file.xml";
    // createTask reports nothing straight away; the failures reach the responder only on the tick
    // below.
    manager->createTask(1, missing, &responder, true);
    // A type that needs a parameter, started without one; a type past the table.
    manager->createTask(53, nullptr, &responder, true);
    manager->createTask(0, nullptr, &responder, true);
    manager->createTask(114, nullptr, &responder, true);
    // One tick is enough for all four failures to arrive, and no deliverAll is used.
    tick();
    ASSERT_EQ(responder.outcomes.size(), 4u);
    for (const RecordingResponder::Outcome& outcome : responder.outcomes)
        EXPECT_TRUE(outcome.failed);
    // Nothing reached the server, and the manager holds no leftover task afterwards.
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_TRUE(manager->getTasks().empty());
}

TEST_F(TaskTableTest, TypesWithTheirOwnParameterRefuseAPlainOne)
{
    NetworkManager* manager = NetworkManager::sharedManager();
    RecordingResponder responder;
    // Each of these types reads a parameter class of its own. Given a plain NetworkTaskParameter
    // instead, each must fail rather than send a request.
    const int types[] = {8,  9,  11, 12, 13, 14, 15, 18, 23, 24, 28, 29, 30, 33, 39, 43, 50,  51,  53,  54,
                         59, 60, 61, 62, 66, 71, 77, 78, 81, 91, 93, 95, 98, 99, 101, 102, 107, 110, 111};
    for (int type : types)
        manager->createTask(type, new NetworkTaskParameter(), &responder, true);
    tick();
    // One failed outcome per type, compared by count with the array.
    ASSERT_EQ(responder.outcomes.size(), std::size(types));
    for (const RecordingResponder::Outcome& outcome : responder.outcomes)
        EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_TRUE(manager->getTasks().empty());
}

TEST_F(TaskTableTest, AccountDataTravelsWithItsOwnHeaders)
{
    // The same reply body answers both requests. The download's result must hand it back unchanged
    // as bytes.
    server->otherwise(HttpReply::json(200, "<xml>reply</xml>"));
    const std::string file = folders->data() + "account.xml";
    // Fifteen bytes long, the Content-Length checked below.
    testsupport::writeFile(file, "<xml>data</xml>");
    QuvAPIHelper* api = QuvAPIHelper::getSharedInstance();
    RecordingResponder responder;
    UploadPlayerDataTaskParameter* upload = new UploadPlayerDataTaskParameter();
    upload->data = file;
    // The upload starts before onFinish is set. No outcome can arrive before deliverAll, so both
    // tasks still report through the callback set below.
    NetworkManager::sharedManager()->createTask(1, upload, &responder, true);
    std::string downloaded;
    responder.onFinish = [&downloaded](NetworkTask*, NetworkTaskResult* result) {
        // Only the download's result is a DownloadAccountDataResult, so the dynamic_cast skips the
        // upload's result.
        if (DownloadAccountDataResult* data = dynamic_cast<DownloadAccountDataResult*>(result))
            downloaded.assign(data->data->begin(), data->data->end());
    };
    NetworkManager::sharedManager()->createTask(2, nullptr, &responder, true);
    deliverAll();

    // The upload is the first request and the download the second, in the order the tasks were
    // created.
    const std::vector<testsupport::RecordedRequest> seen = server->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "<xml>data</xml>");
    EXPECT_EQ(seen[0].header("Content-Type"), "text/xml");
    EXPECT_EQ(seen[0].header("Content-Length"), "15");
    // The upload carries the version header, and the download carries the channel header along
    // with the same XML content type.
    EXPECT_TRUE(seen[0].hasHeader("X-Orvandel-Version"));
    EXPECT_EQ(seen[1].header("Content-Type"), "text/xml");
    EXPECT_TRUE(seen[1].hasHeader("X-Orvandel-Channel"));
    EXPECT_EQ(downloaded, "<xml>reply</xml>");

    // A missing file sends nothing and leaves nobody waiting.
    NetworkTask probe;
    // A bare NetworkTask serves as the observer. For a missing file, uploadAccountData returns
    // false and leaves no observer registered under 4.
    EXPECT_FALSE(api->uploadAccountData(&probe, folders->data() + "missing.xml"));
    EXPECT_TRUE(api->observersOf(4).empty());
}

} // namespace
