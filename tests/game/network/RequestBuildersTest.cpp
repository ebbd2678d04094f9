/*
 * Checks that each QuvAPIHelper request builder sends one exact HTTP request and reports back
 * through one named callback. goldenRequests() builds a table of Golden entries, each pairing a
 * builder call with the method, path, body text and callback name it should produce. The test
 * registers a fixed fight-data source and gives the fixture's server a catch-all JSON reply. For
 * each entry it runs the call, delivers replies, and requires that exactly one new request was
 * recorded and that it matches the entry. It then requires that the observer saw only "<name> ok".
 * Bodies are compared as raw text, so every expectation is written in styled JSON form:
 * three-space indent, members in the alphabetical order the entries list, and a trailing newline.
 */
#include <functional>
#include <string>
#include <vector>

#include "ApiObserver.h"
#include "Data/ItemLoots.h"
#include "Network/FightDataSource.h"
#include "Network/QuvAPIHelper.h"
#include "NetworkFixture.h"
#include "TempFolders.h"

using testsupport::HttpReply;

namespace {

// Fight-data source with a fixed value, so that a body which embeds fight data can be matched byte
// for byte; only the finishAnabasis entry expects it, under process.fightdata.
class RecordedFight : public FightDataSource {
public:
    // Returns a JSON string value, not an object, so it appears quoted in the body as "fightdata"
    // : "QUJD".
    Json::Value toJson() override { return Json::Value("QUJD"); }
};

// One builder call and exactly what reaches the server for it.
struct Golden {
    // Runs one builder on the shared helper, with the per-entry ApiObserver passed as the target
    // that receives the reply callback.
    std::function<void(QuvAPIHelper*, TargetBase*)> call;
    // HTTP verb compared verbatim with the recorded request's method.
    const char* method;
    // Passed through the fixture's apiPath before comparison; percent-escapes are written out
    // here, so the builder's encoding of path segments is checked exactly.
    std::string target;  // after the base URL's "//1/"
    // Compared byte for byte, trailing newline included; note that kEmpty and kBrace are different
    // wire bodies, and each entry says which one the builder sends.
    std::string body;    // on the wire (GET sends none)
    // Callback name only; the test appends " ok" and expects that as the observer's single
    // recorded call.
    const char* answeredBy;
};

// Builds the styled text of a flat JSON object: "{\n", then one line per member as three spaces,
// the quoted key, " : " and the raw value, then "}\n". Values are pasted unescaped, so string
// values must carry their own quotes, e.g. {{"music","true"}} gives "{\n   \"music\" : true\n}\n".
// An empty list gives "{\n}\n", which is not kEmpty.
std::string styledObject(const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string text = "{\n";
    // Every member except the last gets a trailing comma, so for two members i = 0 ends with ",\n"
    // and i = 1 ends with "\n".
    for (size_t i = 0; i < members.size(); ++i)
        text += "   \"" + members[i].first + "\" : " + members[i].second + (i + 1 < members.size() ? ",\n" : "\n");
    return text + "}\n";
}

// A JSON string whose text is {} (quotes included), as opposed to kEmpty, which is an empty
// object.
const std::string kBrace = "\"{}\"\n";
// Empty JSON object in compact form, as sent by the builders whose entries expect it.
const std::string kEmpty = "{}\n";
// Equals 12884901895 (3 * 2^32 + 7); a 32-bit truncation would leave 7, so paths and bodies using
// it prove that 64-bit ids survive intact.
const uint64_t kBig = 4294967296ull * 3 + 7;  // above 32 bits

// Returns a fresh table on each call; each entry is independent because the test measures one
// request per entry against the count taken just before it.
std::vector<Golden> goldenRequests()
{
    using A = QuvAPIHelper;
    using T = TargetBase;
    // Three settings that differ only in mask. By these entries, mask 3 sends both music and
    // sound, mask 1 sends music only, and mask 0 sends the JSON body null rather than an empty
    // object.
    SettingsData both;
    both.music = true;
    both.sound = false;
    both.mask = 3;
    // Copied from both, so music and sound stay identical and only the mask explains the different
    // bodies.
    SettingsData musicOnly = both;
    musicOnly.mask = 1;
    SettingsData neither = both;
    neither.mask = 0;

    // Entries are grouped by feature. Several pairs pin value mappings and edge cases:
    // createChallenge type 2 gives "player", 1 gives "npc", 0 omits type. pointCharacter 5 and
    // openShopTalvekJinNang 1 send kEmpty or null instead of a member. An unknown DAY or
    // GROUP_TYPE drops the path suffix, leaving "guoguan/tops" and "groups/". exchangeGift escapes
    // space, slash, "?" and "#" within its segment.
    return {
        // Account, settings and player.
        {[](A* a, T* t) { a->getAccountData(t); }, "GET", "user/xml", "", "get_account_data"},
        {[](A* a, T* t) { a->bind(t, QUV_PLATFORM_GAMECENTER, "G:1", false); }, "PUT", "user/bind?force=false",
         styledObject({{"platform_name", "\"gamecenter\""}, {"platform_uid", "\"G:1\""}}), "bind"},
        {[both](A* a, T* t) { a->updateSettings(t, both); }, "PUT", "user/settings",
         styledObject({{"music", "true"}, {"sound", "false"}}), "update_settings"},
        {[musicOnly](A* a, T* t) { a->updateSettings(t, musicOnly); }, "PUT", "user/settings",
         styledObject({{"music", "true"}}), "update_settings"},
        {[neither](A* a, T* t) { a->updateSettings(t, neither); }, "PUT", "user/settings", "null\n", "update_settings"},
        {[](A* a, T* t) { a->getSettings(t); }, "GET", "user/settings", "", "get_settings"},
        {[](A* a, T* t) { a->getPredefinedNickname(t); }, "GET", "user/predefined_nickname", "", "get_predefined_nickname"},
        {[](A* a, T* t) { a->getPlayerInfo(t); }, "GET", "players", "", "result52"},
        // Awards, achievements, messages, announcements and gifts.
        {[](A* a, T* t) { a->getPlayerAwardInfo(t); }, "GET", "awards", "", "result128"},
        {[](A* a, T* t) { a->receiveAward(t, 12); }, "DELETE", "awards/12", kEmpty, "result129"},
        {[](A* a, T* t) { a->getAwardCountWithoutReceive(t); }, "GET", "awards/count", "", "result130"},
        {[](A* a, T* t) { a->getPlayerAchievementsCount(t); }, "GET", "awards/achievement", "", "result131"},
        {[](A* a, T* t) { a->getPlayerAchievementsInfo(t, "daily"); }, "POST", "awards/achievement",
         styledObject({{"type", "\"daily\""}}), "result132"},
        {[](A* a, T* t) { a->receiveAchievement(t, "daily", kBig); }, "DELETE", "awards/achievement",
         styledObject({{"param", std::to_string(kBig)}, {"type", "\"daily\""}}), "result129"},
        {[](A* a, T* t) { a->exchangeGift(t, "AB 12/../x?y#z"); }, "DELETE", "gifts/AB%2012%2F..%2Fx%3Fy%23z", kEmpty,
         "result133"},
        {[](A* a, T* t) { a->getAnnouncement(t); }, "GET", "system/announcements", "", "result134"},
        {[](A* a, T* t) { a->getMessages(t); }, "GET", "messages", "", "get_messages"},
        {[](A* a, T* t) { a->deleteMessage(t, -4); }, "DELETE", "messages/-4", kBrace, "delete_message"},
        {[](A* a, T* t) { a->getMessagesCountWithoutHandle(t); }, "GET", "messages/count", "",
         "get_messages_count_without_handle"},
        // Friends and stamina gifts.
        {[](A* a, T* t) { a->getFriendsList(t); }, "GET", "friends", "", "result95"},
        {[](A* a, T* t) { a->deleteFriendsByIDs(t, kBig); }, "DELETE", "friends/" + std::to_string(kBig), kEmpty,
         "result96"},
        {[](A* a, T* t) { a->addFriendsByIDs(t, 8); }, "POST", "friends/8/requests", kEmpty, "result97"},
        {[](A* a, T* t) { a->acceptFriendsRequestByIDs(t, 8, 3); }, "PUT", "friends/8/requests/3", kBrace, "result98"},
        {[](A* a, T* t) { a->refuseFriendsRequestByIDs(t, 8, 3); }, "DELETE", "friends/8/requests/3", kBrace,
         "result99"},
        {[](A* a, T* t) { a->getFriendsRequestMessages(t); }, "GET", "friends/messages", "", "result100"},
        {[](A* a, T* t) { a->getRecommendedFriends(t); }, "GET", "friends/recommendation", "", "result101"},
        {[](A* a, T* t) { a->searchFriendByNickName(t, "\xe5\x88\x98 a"); }, "GET", "friends/search/%E5%88%98%20a", "",
         "result102"},
        {[](A* a, T* t) {
             // Two ids become the single-line styled array "[ 5, 9 ]" under "friends".
             std::vector<uint64_t> ids = {5, 9};
             a->sendPowers(t, ids);
         },
         "POST", "friends/send_powers", styledObject({{"friends", "[ 5, 9 ]"}}), "result103"},
        {[](A* a, T* t) {
             // An empty id list is sent as "friends" : null, not [], unlike
             // updateCharacterEquipments below, which sends [] when empty.
             std::vector<uint64_t> none;
             a->receivePowers(t, none);
         },
         "PUT", "friends/receive_powers", styledObject({{"friends", "null"}}), "result104"},
        {[](A* a, T* t) { a->getFriendListOfSendPowersToMeWithNoReceive(t); }, "GET", "friends/receive_powers", "",
         "result105"},
        {[](A* a, T* t) { a->getFriendLatestScenarios(t, 8); }, "GET", "friends/8/latest_scenarios", "", "result106"},
        {[](A* a, T* t) { a->getFriendCharacterEquipmentsInfo(t, 8, kBig); }, "GET",
         "friends/8/characters/" + std::to_string(kBig) + "/equipments", "", "result107"},
        {[](A* a, T* t) { a->getPlayersListOfProvideHelp(t); }, "GET", "friends/reinforcements", "", "result108"},
        {[](A* a, T* t) { a->getPowerCountWithoutAccepting(t); }, "GET", "friends/receive_powers/count", "",
         "result109"},
        {[](A* a, T* t) { a->getFriendListWithISendPowerToday(t); }, "GET", "friends/send_powers", "", "result110"},
        // Arena.
        {[](A* a, T* t) { a->getChallengeInfo(t); }, "GET", "challenges", "", "result123"},
        {[](A* a, T* t) { a->createChallenge(t, 42, 2, 7); }, "POST", "challenges",
         styledObject({{"rank", "7"}, {"type", "\"player\""}, {"uid", "42"}}), "result124"},
        {[](A* a, T* t) { a->createChallenge(t, 42, 1, 7); }, "POST", "challenges",
         styledObject({{"rank", "7"}, {"type", "\"npc\""}, {"uid", "42"}}), "result124"},
        {[](A* a, T* t) { a->createChallenge(t, 42, 0, 7); }, "POST", "challenges",
         styledObject({{"rank", "7"}, {"uid", "42"}}), "result124"},
        {[](A* a, T* t) { a->finishChallenge(t, 3, false); }, "DELETE", "challenges/3", styledObject({{"win", "false"}}),
         "result125"},
        {[](A* a, T* t) { a->getBattleCharacterInfo(t, 77); }, "GET", "npcs/77/battle_characters", "",
         "get_battle_character_info"},
        // Shop.
        {[](A* a, T* t) { a->getPointCharacterInfo(t); }, "GET", "shop/characters", "", "result126"},
        {[](A* a, T* t) { a->pointCharacter(t, 3); }, "POST", "shop/characters", styledObject({{"category", "\"shen1\""}}),
         "result127"},
        {[](A* a, T* t) { a->pointCharacter(t, 5); }, "POST", "shop/characters", kEmpty, "result127"},
        {[](A* a, T* t) { a->getShopCharactersInfo(t); }, "GET", "shop/characters", "", "get_shop_characters_info"},
        {[](A* a, T* t) { a->refreshShopCharactersInfo(t); }, "PUT", "shop/characters", kBrace,
         "refresh_shop_characters_info"},
        {[](A* a, T* t) { a->pointShopCharacter(t); }, "POST", "shop/characters", kBrace, "point_shop_character"},
        {[](A* a, T* t) { a->getShopCharactersStateInfo(t); }, "GET", "shop/characters_status", "",
         "get_shop_characters_state_info"},
        {[](A* a, T* t) { a->submitCharactersListOpened(t, {}); }, "PUT", "shop/characters_status",
         styledObject({{"open", "null"}}), "submit_characters_list_opened"},
        {[](A* a, T* t) { a->pointOneGroupCharacters(t); }, "POST", "shop/one_group_characters", kBrace,
         "point_one_group_characters"},
        {[](A* a, T* t) { a->pointSeveralGroupsCharacters(t); }, "POST", "shop/several_group_characters", kBrace,
         "point_several_groups_characters"},
        {[](A* a, T* t) { a->getShopTalvekJinNangInfo(t); }, "GET", "shop/boxs", "", "result60"},
        {[](A* a, T* t) { a->openShopTalvekJinNang(t, 3); }, "POST", "shop/boxs", styledObject({{"type", "\"advanced\""}}),
         "result61"},
        {[](A* a, T* t) { a->openShopTalvekJinNang(t, 1); }, "POST", "shop/boxs", "null\n", "result61"},
        {[](A* a, T* t) { a->getPowerInfo(t); }, "GET", "shop/powers", "", "get_power_info"},
        {[](A* a, T* t) { a->buyPower(t); }, "POST", "shop/powers", kBrace, "buy_power"},
        {[](A* a, T* t) { a->getShopCoppersInfo(t); }, "GET", "shop/coppers", "", "get_shop_coppers_info"},
        {[](A* a, T* t) { a->dealShopCoppers(t); }, "POST", "shop/coppers", kBrace, "deal_shop_coppers"},
        {[](A* a, T* t) { a->buyChallengeTimes(t); }, "POST", "shop/challenges", kBrace, "buy_challenge_times"},
        {[](A* a, T* t) { a->getBuyAvailableChallengeTimes(t); }, "GET", "shop/challenges", "",
         "get_buy_available_challenge_times"},
        {[](A* a, T* t) { a->getShopAnabasisInfo(t); }, "GET", "shop/anabasis", "", "result56"},
        {[](A* a, T* t) { a->buyShopAnabasis(t, 1, 2, 5); }, "POST", "shop/anabasis",
         styledObject({{"chapter", "2"}, {"degree", "\"hard\""}, {"section", "5"}}), "result57"},
        {[](A* a, T* t) { a->buyShopAnabasis(t, 2, 2, 5); }, "POST", "shop/anabasis",
         styledObject({{"chapter", "2"}, {"section", "5"}}), "result57"},
        {[](A* a, T* t) { a->getShopPillsInfo(t); }, "GET", "shop/pills", "", "result58"},
        {[](A* a, T* t) { a->buyShopPills(t, 3); }, "POST", "shop/pills", styledObject({{"amount", "3"}}), "result59"},
        // Heroes, equipment, souls and pieces.
        {[](A* a, T* t) { a->getAllCharactersBriefInfo(t); }, "GET", "characters", "", "result62"},
        {[](A* a, T* t) { a->getCharacterDetailInfo(t, kBig); }, "GET", "characters/" + std::to_string(kBig), "",
         "result63"},
        {[](A* a, T* t) {
             // Each pair is a kind code and an equipment uid; by this entry, kind 1 adds "type" :
             // "arm" while kind 9 omits the type member and keeps only the uid.
             UpdateCharacterEquipmentsRP rp;
             // Order is kept: the {1, 10} object comes first, followed by the {9, 11} object that
             // has only a uid.
             rp.equipments = {{1, 10}, {9, 11}};
             a->updateCharacterEquipments(t, 1, rp);
         },
         "PUT", "characters/1/equipments",
         "{\n   \"equipments\" : [\n      {\n         \"type\" : \"arm\",\n         \"uid\" : 10\n      },\n      {\n"
         "         \"uid\" : 11\n      }\n   ]\n}\n",
         "result65"},
        {[](A* a, T* t) {
             // With no equipments the body still carries "equipments" : [], an empty array rather
             // than null.
             UpdateCharacterEquipmentsRP none;
             a->updateCharacterEquipments(t, 1, none);
         },
         "PUT", "characters/1/equipments", styledObject({{"equipments", "[]"}}), "result65"},
        {[](A* a, T* t) { a->createUpgradeCharactersLevelFullStuffs(t, 5); }, "GET", "characters/5/level/full/stuffs", "",
         "result66"},
        {[](A* a, T* t) { a->createUpgradeCharactersLevelFullPreview(t, 5); }, "GET", "characters/5/level/full/preview",
         "", "result67"},
        {[](A* a, T* t) { a->createUpgradeCharactersLevelPreview(t, 5, {6, 7}); }, "PUT", "characters/5/level/preview",
         styledObject({{"characters", "[ 6, 7 ]"}}), "result68"},
        {[](A* a, T* t) { a->upgradeCharactersLevel(t, 5, {6}); }, "PUT", "characters/5/level",
         styledObject({{"characters", "[ 6 ]"}}), "result69"},
        {[](A* a, T* t) { a->getCharacterRatingInfo(t, 5); }, "GET", "characters/5/rating/preview", "", "result70"},
        {[](A* a, T* t) { a->upgradeCharacterRating(t, 5); }, "PUT", "characters/5/rating", kBrace, "result71"},
        {[](A* a, T* t) { a->getCharacterRecoverInfo(t, 5); }, "GET", "characters/5/recover/preview", "", "result72"},
        {[](A* a, T* t) { a->recoverCharacter(t, 5); }, "PUT", "characters/5/recover", kBrace, "result73"},
        {[](A* a, T* t) { a->updateBattleCharacterInfo(t, true, {}); }, "PUT", "characters/battle?detail=true",
         styledObject({{"characters", "null"}}), "result74"},
        {[](A* a, T* t) { a->updateBattleCharacterInfo(t, false, {3, 1}); }, "PUT", "characters/battle?detail=false",
         styledObject({{"characters", "[ 3, 1 ]"}}), "result74"},
        {[](A* a, T* t) { a->getEquipmentArmInfo(t); }, "GET", "equipments/arms", "", "result75"},
        {[](A* a, T* t) { a->getEquipmentArmorInfo(t); }, "GET", "equipments/armors", "", "result76"},
        {[](A* a, T* t) { a->getEquipmentOrnamentInfo(t); }, "GET", "equipments/ornaments", "", "result77"},
        {[](A* a, T* t) { a->previewEquipmentLevelUp(t, 6); }, "PUT", "equipments/6/level/preview", kBrace, "result78"},
        {[](A* a, T* t) { a->upgradeEquipmentLevel(t, 6); }, "PUT", "equipments/6/level", kBrace, "result79"},
        {[](A* a, T* t) { a->evaluateEquipments(t, {6, 7}); }, "PUT", "equipments/valuation",
         styledObject({{"equipments", "[ 6, 7 ]"}}), "result80"},
        {[](A* a, T* t) { a->saleEquipments(t, {6}); }, "DELETE", "equipments", styledObject({{"equipments", "[ 6 ]"}}),
         "result81"},
        {[](A* a, T* t) { a->getSoulsInfo(t); }, "GET", "souls", "", "result85"},
        {[](A* a, T* t) { a->recruitCharacter(t, 9); }, "POST", "souls/9/character", kBrace, "result86"},
        {[](A* a, T* t) { a->getArmsPiecesInfo(t); }, "GET", "pieces/arms", "", "result87"},
        {[](A* a, T* t) { a->getArmorsPiecesInfo(t); }, "GET", "pieces/armors", "", "result88"},
        {[](A* a, T* t) { a->getOrnamentsPiecesInfo(t); }, "GET", "pieces/ornaments", "", "result89"},
        {[](A* a, T* t) { a->createEquipmentWithPiece(t, 9); }, "POST", "pieces/9/equipment", kBrace, "result90"},
        // Battle modes.
        {[](A* a, T* t) {
             // degree 3 is expected as an empty string member (not omitted), and the unset
             // reinforcement as null; chapter and section are placed by key order, not by
             // assignment order.
             OpenNewAnabasisRP rp;
             rp.degree = 3;
             rp.chapter = 1;
             rp.section = 2;
             a->openNewAnabasis(t, rp);
         },
         "POST", "anabasis",
         styledObject({{"chapter", "1"}, {"degree", "\"\""}, {"reinforcement", "null"}, {"section", "2"}}), "result53"},
        {[](A* a, T* t) {
             // chapter and section are left unset and appear as 0, while degree 2 maps to "hard";
             // kBig as reinforcement checks the 64-bit path through the body.
             OpenNewAnabasisRP rp;
             rp.degree = 2;
             rp.reinforcement = kBig;
             a->openNewAnabasis(t, rp);
         },
         "POST", "anabasis",
         styledObject({{"chapter", "0"}, {"degree", "\"hard\""}, {"reinforcement", std::to_string(kBig)}, {"section", "0"}}),
         "result53"},
        {[](A* a, T* t) {
             // copper is 2^40, beyond 32 bits, and result 4 maps to "perfect"; fightdata comes
             // from RecordedFight, so it depends on the source registered before the loop.
             FinishAnabasisRP rp;
             rp.anabasisId = 77;
             rp.result = 4;
             rp.copper = 1099511627776ull;
             a->finishAnabasis(t, rp);
         },
         "DELETE", "anabasis/77",
         "{\n   \"process\" : {\n      \"copper\" : 1099511627776,\n      \"fightdata\" : \"QUJD\"\n   },\n"
         "   \"result\" : \"perfect\"\n}\n",
         "result54"},
        {[](A* a, T* t) { a->getAnabasisInfo(t); }, "GET", "anabasis", "", "result55"},
        {[](A* a, T* t) { a->getXutianStateToday(t); }, "GET", "xutian", "", "result82"},
        {[](A* a, T* t) { a->openNewXutianActivity(t); }, "POST", "xutian", kBrace, "result83"},
        {[](A* a, T* t) {
             // Only obtainedLoots reaches the body and loots.loots is not sent. Entry {1, 2, 1,
             // kBig} becomes [ 1, 2, "npc", kBig ], while {1, 3, 2, 5}, with third value 2, is
             // left out entirely.
             ItemLoots loots;
             loots.loots = {{9, 9, 1, 1}};
             loots.obtainedLoots = {{1, 2, 1, kBig}, {1, 3, 2, 5}};
             a->finishXutianActivity(t, 9, loots);
         },
         "DELETE", "xutian/9",
         "{\n   \"loots\" : [\n      [ 1, 2, \"npc\", " + std::to_string(kBig) + " ]\n   ],\n   \"process\" : {}\n}\n",
         "result84"},
        {[](A* a, T* t) {
             // The single obtained loot has third value 2 and is dropped, so the body reduces to
             // "loots" : [] with an empty process object.
             ItemLoots loots;
             loots.obtainedLoots = {{1, 3, 2, 5}};
             a->finishXutianActivity(t, 9, loots);
         },
         "DELETE", "xutian/9", styledObject({{"loots", "[]"}, {"process", "{}"}}), "result84"},
        {[](A* a, T* t) { a->getNanmanStateToday(t); }, "GET", "nanman", "", "result91"},
        {[](A* a, T* t) { a->openNewNanmanActivity(t); }, "POST", "nanman", kBrace, "result92"},
        {[](A* a, T* t) { a->requestMoreNanmanNpcs(t, 4); }, "PUT", "nanman/4", kBrace, "result93"},
        {[](A* a, T* t) {
             // NPC {5, 2, 7, {3, 1}} is expected as [5, "hard", 7, [1, 3]], with difficulty 2
             // named and the inner list in ascending order; {6, 0, 8, {}} loses its difficulty
             // slot and becomes [ 6, 8, [] ].
             FinishNanmanActivityRP rp;
             rp.count = 2;
             rp.npcs = {{5, 2, 7, {3, 1}}, {6, 0, 8, {}}};
             a->finishNanmanActivity(t, 4, rp);
         },
         "DELETE", "nanman/4",
         "{\n   \"count\" : 2,\n   \"npcs\" : [\n      [\n         5,\n         \"hard\",\n         7,\n         [ 1, 3 ]\n"
         "      ],\n      [ 6, 8, [] ]\n   ],\n   \"process\" : {}\n}\n",
         "result94"},
        {[](A* a, T* t) { a->getGuoGuanState(t); }, "GET", "guoguan", "", "result119"},
        {[](A* a, T* t) {
             // attack and defense go straight into top-level members with their numeric values.
             OpenNewGuoGuanActivityRP rp;
             rp.attack = 3;
             rp.defense = 4;
             a->openNewGuoGuanActivity(t, rp);
         },
         "POST", "guoguan", styledObject({{"attack", "3"}, {"defense", "4"}}), "result120"},
        {[](A* a, T* t) {
             // 12.5 is exact in a float, so it prints as 12.5; seconds sits under process while
             // pass stays at top level.
             FinishGuoGuanActivityRP rp;
             rp.pass = true;
             rp.seconds = 12.5f;
             a->finishGuoGuanActivity(t, 5, rp);
         },
         "DELETE", "guoguan/5", "{\n   \"pass\" : true,\n   \"process\" : {\n      \"seconds\" : 12.5\n   }\n}\n",
         "result121"},
        {[](A* a, T* t) { a->getGuoGuanTops(t, DAY_YESTERDAY); }, "GET", "guoguan/tops/yesterday", "", "result122"},
        {[](A* a, T* t) { a->getGuoGuanTops(t, static_cast<DAY>(5)); }, "GET", "guoguan/tops", "", "result122"},
        // Groups and the broadcast.
        {[](A* a, T* t) { a->getSystemBroadcast(t); }, "GET", "system/broadcast", "", "get_system_broadcast"},
        {[](A* a, T* t) { a->getCharacterModelIDs(t); }, "GET", "groups/character_model_ids", "",
         "get_character_model_ids"},
        {[](A* a, T* t) { a->getGroupInfo(t, GROUP_TYPE_WARLORD); }, "GET", "groups/warlord", "", "get_group_info"},
        {[](A* a, T* t) { a->getGroupInfo(t, static_cast<GROUP_TYPE>(7)); }, "GET", "groups/", "", "get_group_info"},
        {[](A* a, T* t) { a->activateGroup(t, 7, false); }, "PUT", "groups/7?force=false", kBrace, "activate_group"},
        {[](A* a, T* t) { a->getCanActivateGroupsCount(t); }, "GET", "groups/count", "", "get_can_activate_groups_count"},
        // Account settings and tutorial, nicknames, sign-up and sign-in.
        {[](A* a, T* t) { a->getAccountSettingInfo(t, 9); }, "GET", "accounts/9/settings", "", "result111"},
        {[](A* a, T* t) {
             // sound is never set, yet it is expected as false, and friendFlag is sent under the
             // key "friend".
             UpdateAccountSettingInfoRP rp;
             rp.music = true;
             rp.friendFlag = true;
             a->updateAccountSettingInfo(t, 9, rp);
         },
         "PUT", "accounts/9/settings", styledObject({{"friend", "true"}, {"music", "true"}, {"sound", "false"}}),
         "result112"},
        {[](A* a, T* t) { a->getAccountGuideInfo(t, 9); }, "GET", "accounts/9/guide", "", "result113"},
        {[](A* a, T* t) {
             // step and finish are both sent as top-level members, listed in key order.
             UpdateAccountGuideInfoRP rp;
             rp.step = 3;
             rp.finish = true;
             a->updateAccountGuideInfo(t, 9, rp);
         },
         "PUT", "accounts/9/guide", styledObject({{"finish", "true"}, {"step", "3"}}), "result114"},
        {[](A* a, T* t) { a->getRandomDefinedNickname(t); }, "POST", "nicknames", kEmpty, "result115"},
        {[](A* a, T* t) { a->checkNicknameValidity(t, "\xe5\x88\x98/.."); }, "GET", "nicknames/%E5%88%98%2F../usability",
         "", "result116"},
        {[](A* a, T* t) {
             // deviceKind 1 selects the path "signup/ios" and is not itself part of the body,
             // which carries character, nickname and uid.
             SignUpRP rp;
             rp.deviceKind = 1;
             rp.nickname = "Liu";
             rp.character = 101;
             rp.uid = "U-1";
             a->signUp(t, &rp);
         },
         "POST", "signup/ios", styledObject({{"character", "101"}, {"nickname", "\"Liu\""}, {"uid", "\"U-1\""}}),
         "result117"},
        {[](A* a, T* t) {
             // deviceKind 2 selects "signin/android"; uid is the only member in the body.
             SignInRP rp;
             rp.deviceKind = 2;
             rp.uid = "U-1";
             a->signIn(t, &rp);
         },
         "POST", "signin/android", styledObject({{"uid", "\"U-1\""}}), "result118"},
        {[](A* a, T* t) {
             // deviceKind 3 gives the bare path "signin", and the unset uid is still sent as a
             // string member rather than omitted.
             SignInRP rp;
             rp.deviceKind = 3;
             a->signIn(t, &rp);
         },
         "POST", "signin", styledObject({{"uid", "\"\""}}), "result118"},
    };
}

// Supplies the recording server, deliverAll and apiPath that the test below relies on.
class RequestBuildersTest : public NetworkFixture {};

TEST_F(RequestBuildersTest, EveryBuilderSendsItsExactRequest)
{
    // Registered statically on QuvAPIHelper for the whole loop and unregistered at the end, while
    // this stack object is still alive.
    RecordedFight fight;
    QuvAPIHelper::setFightDataSource(&fight);
    // An answer every operation takes: with the numbers the purchases' replies must carry.
    server->otherwise(
        HttpReply::json(200, R"({"silvers": 0, "coppers": 0, "powers": 0, "points": 0, "remain_times": 0,
                                 "purchasable_times": 0, "price": 0, "amount": 0, "times": 0})"));
    // One shared helper serves every entry, so all calls and replies pass through the same
    // instance.
    QuvAPIHelper* api = QuvAPIHelper::getSharedInstance();
    for (const Golden& golden : goldenRequests()) {
        // Labels any failed expectation with the entry's path, since the loop body is the same for
        // every entry.
        SCOPED_TRACE(golden.target);
        // A new observer for each entry, so calls holds only this entry's callbacks.
        ApiObserver observer;
        // The count taken before the call lets the next check demand exactly one new request,
        // whatever earlier entries sent.
        const size_t before = server->requestCount();
        golden.call(api, &observer);
        // Runs the queued reply handling so the observer's callback has fired before the checks
        // below.
        deliverAll();
        // Fatal on mismatch, because with zero or several new requests back() would not be this
        // entry's request.
        ASSERT_EQ(server->requestCount(), before + 1);
        // Copy of the newest recorded request, which is this entry's request once the count check
        // has passed.
        const testsupport::RecordedRequest request = server->requests().back();
        EXPECT_EQ(request.method, golden.method);
        // The expected target gets the fixture's base prefix through apiPath, so the golden paths
        // stay relative.
        EXPECT_EQ(request.target, apiPath(golden.target));
        EXPECT_EQ(request.body, golden.body);
        // Exactly one callback must have fired, named answeredBy with " ok"; an error callback or
        // an extra call makes the vectors differ.
        EXPECT_EQ(observer.calls, std::vector<std::string>{std::string(golden.answeredBy) + " ok"});
    }
    // Unregisters the fight source before fight goes out of scope, so no stale pointer is left for
    // later users of the shared helper.
    QuvAPIHelper::setFightDataSource(nullptr);
}

} // namespace
