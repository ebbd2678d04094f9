/*
 * Tests how the reply reader turns parsed JSON into game records, how QuvJson bounds a reply
 * before building its tree, how ReplyCheck refuses or cuts fields, and how the shared API helper
 * reports each named reply to its observer. Most reader tests go through checkReader. It parses
 * each case's text, runs a lambda that flattens the record to one string with join and the
 * describe overloads, and compares that string with the expected one. The dispatch tests go
 * through RepliesDispatchTest::answer, which returns the calls the observer recorded. The
 * ReplyCheck and cap tests capture the log with LogCapture and compare the single line written for
 * a refusal or a cut.
 */
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ApiObserver.h"
#include "Helper/QuvJson.h"
#include "NetworkFixture.h"
#include "Network/QuvAPIHelper.h"
#include "Network/QuvHttpRequest.h"
#include "Network/QuvHttpResponse.h"
#include "Network/QuvReplyReader.h"
#include "Network/ReplyCheck.h"
#include "HostileReplies.h"
#include "LogCapture.h"
#include "cocoa/CCRefPtr.h"

namespace {

using R = QuvReplyReader;

// Writes each element with operator<< and puts a comma before every element except index 0, so {1,
// 2} gives "[1,2]" and an empty vector gives "[]".
template <class T>
std::string join(const std::vector<T>& values)
{
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? "," : "") << values[i];
    return "[" + out.str() + "]";
}

// Puts every field the message reader fills into one fixed order: uid/type/sub_type/create_at,
// then the six friend fields, then the four challenge fields. One expected string can then check
// all of them at once, defaults included.
std::string describe(const Message& m)
{
    std::ostringstream out;
    out << m.message_uid << "/" << m.type << "/" << m.sub_type << "/" << m.create_at << " friend " << m.friendData.uid
        << "," << m.friendData.type << "," << m.friendData.nickname << "," << m.friendData.character_model_id << ","
        << m.friendData.character_level << "," << m.friendData.request_uid << " challenge " << m.challengeData.win << ","
        << m.challengeData.rank << "," << m.challengeData.uid << "," << m.challengeData.nickname;
    return out.str();
}

// Writes "now:" and then "history:", each followed by its messages in braces, so a result with no
// messages renders as "now: history:".
std::string describe(const GetMessagesResult& r)
{
    std::string text = "now:";
    for (const Message& m : r.now)
        text += " {" + describe(m) + "}";
    text += " history:";
    for (const Message& m : r.history)
        text += " {" + describe(m) + "}";
    return text;
}

// Writes the six character fields in slash-separated order; a quality_level the reply leaves out
// shows as the trailing 0 in the expected strings.
std::string describe(const CharacterInfo& c)
{
    std::ostringstream out;
    out << c.uid << "/" << c.model_id << "/" << c.level << "/" << c.experience << "/" << c.quality << "/"
        << c.quality_level;
    return out.str();
}

// Writes the group's model ids through join, so ids the reader dropped are visibly missing from
// the bracketed list.
std::string describe(const Group& g)
{
    std::ostringstream out;
    out << g.id << "/" << g.name << "/" << join(g.model_ids) << "/" << g.addition_amount << "/" << g.is_active << "/"
        << g.addition_type;
    return out.str();
}

// A parse failure is recorded with the offending text, but the value is still returned, so the
// reader under test runs either way.
Json::Value parsed(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(QuvJson::parse(text, value)) << text;
    return value;
}

// A reading of one reply: JSON in, a description of the record out.
struct ReadCase {
    std::string json;
    std::string expected;
};

// Each case is checked separately and tagged with its JSON, so one mismatch does not stop the
// remaining cases from running.
void checkReader(const std::function<std::string(const Json::Value&)>& read, const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases)
        EXPECT_EQ(read(parsed(c.json)), c.expected) << c.json;
}

// The settings digits are music, sound and mask. Only a JSON boolean sets a flag: "on" and 1 both
// read as 0. Mask reads 3 in every case here, the empty object included.
TEST(ReplyReaderTest, AccountAndSettings)
{
    checkReader(
        [](const Json::Value& v) {
            const SettingsData s = R::readSettings(v);
            return std::to_string(s.music) + std::to_string(s.sound) + std::to_string(s.mask);
        },
        {{"{\"music\": false}", "003"},
         {"{\"music\": true, \"sound\": true}", "113"},
         {"{\"music\": \"on\", \"sound\": 1}", "013"},
         {"{}", "003"}});
    // A nickname is taken only from a string; null and an array both give empty text rather than a
    // failure.
    checkReader([](const Json::Value& v) { return R::readPredefinedNickname(v); },
                {{"{\"nickname\": \"Liu\"}", "Liu"}, {"{\"nickname\": null}", ""}, {"{\"nickname\": [\"x\"]}", ""}});
}

TEST(ReplyReaderTest, MessagesAndBroadcasts)
{
    checkReader([](const Json::Value& v) { return describe(R::readMessages(v)); },
                {
                    {"{\"history\": [{\"message_uid\": 3, \"type\": \"notice\", \"create_at\": 5000000000}]}",
                     "now: history: {3/3/1/5000000000 friend 0,1,,0,0,0 challenge 0,0,0,}"},
                    // Case matters; a number or string element is skipped, the next still read.
                    {"{\"now\": [7, \"x\", {\"type\": \"Event\", \"sub_type\": \"other\", \"data\": {\"uid\": 1}}]}",
                     "now: {0/1/1/0 friend 0,1,,0,0,0 challenge 0,0,0,} history:"},
                    {"{\"now\": [{\"type\": \"text\", \"sub_type\": \"friend\", \"data\": {\"uid\": 9, \"type\": "
                     "\"add\", \"nickname\": \"Wu\", \"character_model_id\": 12, \"character_level\": \"7\", "
                     "\"request_uid\": 4.0}}]}",
                     "now: {0/4/2/0 friend 9,5,Wu,12,0,4 challenge 0,0,0,} history:"},
                    {"{\"now\": [{\"sub_type\": \"friend\", \"data\": [1]}]}",
                     "now: {0/1/2/0 friend 0,1,,0,0,0 challenge 0,0,0,} history:"},
                    {"{\"now\": [{\"sub_type\": \"challenge\", \"data\": {\"win\": true, \"uid\": 8, \"nickname\": "
                     "\"Ma\"}}]}",
                     "now: {0/1/3/0 friend 0,1,,0,0,0 challenge 1,0,8,Ma} history:"},
                    {"{\"now\": {}, \"history\": \"x\"}", "now: history:"},
                });
    // The count is taken only from a number that fits: the string "4" and 1e20 both give 0.
    checkReader([](const Json::Value& v) { return std::to_string(R::readMessagesCount(v).count); },
                {{"{\"count\": 4}", "4"}, {"{\"count\": \"4\"}", "0"}, {"{\"count\": 1e20}", "0"}});
    // Non-string broadcast lines are skipped, so ["a", 3, "b"] gives [a,b]. A bare string gives no
    // lines, and a missing interval reads 0.
    checkReader(
        [](const Json::Value& v) {
            const GetSystemBroadcastResult r = R::readSystemBroadcast(v);
            return join(r.broadcast) + " " + std::to_string(r.interval);
        },
        {{"{\"broadcast\": [\"a\", 3, \"b\"], \"interval\": 30}", "[a,b] 30"},
         {"{\"interval\": 30}", "[] 30"},
         {"{\"broadcast\": \"a\"}", "[] 0"}});
}

// The uid keeps the full unsigned 64-bit maximum. A bare number element is skipped while the next
// object is still read, and the fields it lacks read 0. Characters given as an object give no
// records. A uid of -1 reads 0 here, and the string level "9" also reads 0.
TEST(ReplyReaderTest, ChallengesAndBattleCharacters)
{
    checkReader(
        [](const Json::Value& v) {
            std::string text;
            for (const CharacterInfo& c : R::readBattleCharacters(v))
                text += "{" + describe(c) + "}";
            return text;
        },
        {{"{\"characters\": [{\"uid\": 18446744073709551615, \"model_id\": 3, \"level\": 9, \"experience\": 10, "
          "\"quality\": 2}, 5, {\"uid\": 2}]}",
          "{18446744073709551615/3/9/10/2/0}{2/0/0/0/0/0}"},
         {"{\"characters\": {\"uid\": 1}}", ""},
         {"{\"characters\": [{\"uid\": -1, \"level\": \"9\"}]}", "{0/0/0/0/0/0}"}});
    // Each of the three counters reads 0 when absent, so an empty object gives "0/0/0".
    checkReader(
        [](const Json::Value& v) {
            const BuyChallengeTimesResult r = R::readBuyChallengeTimes(v);
            return std::to_string(r.silvers) + "/" + std::to_string(r.remain_times) + "/" +
                   std::to_string(r.purchasable_times);
        },
        {{"{\"silvers\": 100, \"remain_times\": 2, \"purchasable_times\": 1}", "100/2/1"}, {"{}", "0/0/0"}});
    // The open flag prints as 1 for true. A reply with only a price leaves every other field at 0.
    checkReader(
        [](const Json::Value& v) {
            const GetBuyAvailableChallengeTimesResult r = R::readBuyAvailableChallengeTimes(v);
            return std::to_string(r.silvers) + "/" + std::to_string(r.price) + "/" + std::to_string(r.open) + "/" +
                   std::to_string(r.amount) + "/" + std::to_string(r.purchasable_times);
        },
        {{"{\"silvers\": 1, \"price\": 20, \"open\": true, \"amount\": 3, \"purchasable_times\": 4}", "1/20/1/3/4"},
         {"{\"price\": 20}", "0/20/0/0/0"}});
}

// A string "2" among character_model_ids stays in place as 0 rather than being dropped. In the
// second case a price given as a list leaves both prices at 0, while time.choice is still read.
TEST(ReplyReaderTest, Shop)
{
    checkReader(
        [](const Json::Value& v) {
            const GetShopCharactersInfoResult r = R::readShopCharacters(v);
            return join(r.character_model_ids) + " " + std::to_string(r.price_refresh) + "/" +
                   std::to_string(r.price_choice) + " " + join(r.time_refresh) + "/" + std::to_string(r.time_choice);
        },
        {{"{\"character_model_ids\": [1, \"2\", 3], \"price\": {\"refresh\": 5, \"choice\": 6}, \"time\": "
          "{\"refresh\": [7, 8], \"choice\": 9}}",
          "[1,0,3] 5/6 [7,8]/9"},
         {"{\"time\": {\"choice\": 9}, \"price\": [5]}", "[] 0/0 []/9"}});
    // "soul" reads as type 2 and "character" as 3. "Soul" reads as 1 and its data is not read, so
    // model_id stays 0. For "character" the uid is read with 64 bits and amount stays 0; for
    // "soul" the uid stays 0.
    checkReader(
        [](const Json::Value& v) {
            const PointShopCharacterResult r = R::readPointShopCharacter(v);
            return std::to_string(r.type) + "/" + std::to_string(r.model_id) + "/" + std::to_string(r.amount) + "/" +
                   std::to_string(r.uid);
        },
        {{"{\"type\": \"soul\", \"data\": {\"model_id\": 7, \"amount\": 10}}", "2/7/10/0"},
         {"{\"type\": \"character\"}", "3/0/0/0"},
         {"{\"type\": \"character\", \"data\": {\"uid\": 5000000000, \"model_id\": 7, \"amount\": 10}}", "3/7/0/5000000000"},
         {"{\"type\": \"Soul\", \"data\": {\"model_id\": 7}}", "1/0/0/0"}});
    // Inside history_status, "x" is skipped from remainder and open 4.0 reads 4. An open given as
    // a number gives an empty list.
    checkReader(
        [](const Json::Value& v) {
            const ShopCharactersStateResult r = R::readShopCharactersState(v);
            return std::to_string(r.price_one_group) + "/" + std::to_string(r.price_several_groups) + "/" +
                   std::to_string(r.countdown) + "/" + std::to_string(r.history) + "/" +
                   std::to_string(r.number_of_group) + " " + join(r.remainder) + " " + join(r.open);
        },
        {{"{\"price\": {\"one_group\": 1, \"several_groups\": 9}, \"countdown\": 60, \"history\": true, "
          "\"history_status\": {\"number_of_group\": 2, \"remainder\": [1, \"x\", 3], \"open\": [4.0]}}",
          "1/9/60/1/2 [1,3] [4]"},
         // The flag is the boolean's value, not whether there is one.
         {"{\"history\": false, \"history_status\": {\"open\": 5}}", "0/0/0/0/0 [] []"}});
    // The reader fills the record passed in rather than returning one. A string "102" is dropped
    // from the ids, unlike the shop list above, where a string becomes 0.
    checkReader(
        [](const Json::Value& v) {
            PointSeveralGroupsCharactersResult r;
            R::readGroupDraw(v, r);
            return std::to_string(r.number_of_group) + " " + join(r.character_model_ids);
        },
        {{"{\"number_of_group\": 10, \"character_model_ids\": [101, \"102\", 103]}", "10 [101,103]"}, {"{}", "0 []"}});
    // All six fields are plain numbers or a boolean, copied straight across in the order shown.
    checkReader(
        [](const Json::Value& v) {
            const GetShopCoppersInfoResult r = R::readShopCoppers(v);
            return std::to_string(r.silvers) + "/" + std::to_string(r.coppers) + "/" + std::to_string(r.open) + "/" +
                   std::to_string(r.price) + "/" + std::to_string(r.amount) + "/" + std::to_string(r.times);
        },
        {{"{\"silvers\": 1, \"coppers\": 2, \"open\": true, \"price\": 3, \"amount\": 4, \"times\": 5}", "1/2/1/3/4/5"}});
    // lack_balance is the only boolean here; the absent counters beside it read 0.
    checkReader(
        [](const Json::Value& v) {
            const GetPowerInfoResult r = R::readPowerInfo(v);
            return std::to_string(r.silvers) + "/" + std::to_string(r.points) + "/" + std::to_string(r.lack_balance) +
                   "/" + std::to_string(r.times);
        },
        {{"{\"silvers\": 9, \"points\": 60, \"times\": 2}", "9/60/0/2"}, {"{\"lack_balance\": true}", "0/0/1/0"}});
    checkReader(
        [](const Json::Value& v) {
            const BuyPowerResult r = R::readBuyPower(v);
            return std::to_string(r.powers) + "/" + std::to_string(r.silvers) + "/" + std::to_string(r.times);
        },
        {{"{\"powers\": 60, \"silvers\": 9, \"times\": 1}", "60/9/1"}});
}

TEST(ReplyReaderTest, CollectionGroups)
{
    checkReader(
        [](const Json::Value& v) {
            const GetCharacterModelIDsResult r = R::readCharacterModelIDs(v);
            return join(r.holding) + " " + join(r.held);
        },
        {{"{\"held\": [5]}", "[] [5]"},
         {"{\"holding\": [1, -1, 5000000000, \"2\", 3.5], \"held\": {}}", "[1,18446744073709551615,5000000000] []"}});
    checkReader(
        [](const Json::Value& v) {
            const GetGroupInfoResult r = R::readGroupInfo(v);
            std::string text = std::to_string(r.groups_count) + "/" + std::to_string(r.active_groups_count) + "/" +
                               std::to_string(r.add_attack) + "/" + std::to_string(r.add_defense) + "/" +
                               std::to_string(r.add_life) + "/" + std::to_string(r.percent_addition_type) + "/" +
                               std::to_string(r.percent_addition_amount);
            for (const Group& g : r.groups)
                text += " {" + describe(g) + "}";
            return text;
        },
        {{"{\"groups_count\": 3, \"active_groups_count\": 1, \"add_attack\": 5, \"add_defense\": 6, \"add_life\": 7, "
          "\"percent_addition_type\": \"defense\", \"percent_addition_amount\": 10, \"groups\": [{\"id\": 11, \"name\": "
          "\"Wu\", \"model_ids\": [101, \"102\", 103.5, 104], \"addition_amount\": 2, \"is_active\": true, "
          "\"addition_type\": \"life\"}, null, {\"id\": 12}]}",
          "3/1/5/6/7/3/10 {11/Wu/[101,104]/2/1/4} {12//[]/0/0/1}"},
         {"{\"percent_addition_type\": \"Defense\"}", "0/0/0/0/0/1/0"},
         {"{\"groups\": 1}", "0/0/0/0/0/1/0"}});
    // The JSON key "new" fills has_new. han and warlord are read as plain numbers and default to
    // 0.
    checkReader(
        [](const Json::Value& v) {
            const GetCanActivateGroupsCountResult r = R::readCanActivateGroupsCount(v);
            return std::to_string(r.has_new) + "/" + std::to_string(r.count) + "/" + std::to_string(r.han) + "/" +
                   std::to_string(r.warlord);
        },
        {{"{\"new\": true, \"count\": 2}", "1/2/0/0"}, {"{\"han\": 1, \"warlord\": 3}", "0/0/1/3"}});
}

// An object where a list belongs reads as no elements, not as the object's members.
TEST(ReplyReaderTest, ObjectsWhereListsBelongReadAsEmpty)
{
    checkReader([](const Json::Value& v) { return join(R::readSystemBroadcast(v).broadcast); },
                {{"{\"broadcast\": {\"a\": \"x\"}}", "[]"}});
    checkReader(
        [](const Json::Value& v) {
            const GetShopCharactersInfoResult r = R::readShopCharacters(v);
            return join(r.character_model_ids) + " " + join(r.time_refresh);
        },
        {{"{\"character_model_ids\": {\"a\": 1}, \"time\": {\"refresh\": {\"a\": 7}}}", "[] []"}});
    checkReader(
        [](const Json::Value& v) {
            PointOneGroupCharactersResult r;
            R::readGroupDraw(v, r);
            return join(r.character_model_ids);
        },
        {{"{\"character_model_ids\": {\"a\": 101}}", "[]"}});
    // held is still read when holding is an object, so one malformed list does not blank its
    // neighbour.
    checkReader(
        [](const Json::Value& v) {
            const GetCharacterModelIDsResult r = R::readCharacterModelIDs(v);
            return join(r.holding) + " " + join(r.held);
        },
        {{"{\"holding\": {\"a\": 1}, \"held\": [2]}", "[] [2]"}});
}

// An award's type comes from exact text: "challenge" is 2, "championship" is 1 and "Challenge" is
// 0. Its data goes to challengeData only for type 2 and to championshipData for type 1, so the
// third award's rank 7 is kept nowhere. Stuff "golds" reads 3, and stuff that is empty or missing
// reads type 1.
TEST(ReplyReaderTest, RecordsOfNumberedReplies)
{
    checkReader(
        [](const Json::Value& v) {
            std::string text;
            for (const PlayerAwardInfo& a : R::readPlayerAwards(v))
                text += "{" + std::to_string(a.uid) + "/" + std::to_string(a.type) + "/" + std::to_string(a.createAt) +
                        "/" + std::to_string(a.expireIn) + " " + std::to_string(a.stuff.type) + "/" +
                        std::to_string(a.stuff.amount) + " " + std::to_string(a.challengeData.rank) + "/" +
                        std::to_string(a.challengeData.time) + "/" + a.challengeData.office + " " +
                        std::to_string(a.championshipData.rank) + "}";
            return text;
        },
        {{"{\"awards\": [{\"uid\": 1, \"type\": \"challenge\", \"create_at\": 2, \"expire_in\": 3, \"stuff\": "
          "{\"type\": \"golds\", \"amount\": 50}, \"data\": {\"rank\": 4, \"time\": 5, \"office\": \"x\"}}, "
          "{\"type\": \"championship\", \"stuff\": {}, \"data\": {\"rank\": 6}}, {\"type\": \"Challenge\", \"data\": "
          "{\"rank\": 7}}]}",
          "{1/2/2/3 3/50 4/5/x 0}{0/1/0/0 1/0 0/0/ 6}{0/0/0/0 1/0 0/0/ 0}"}});
    // top is [npc object, 4], so it keeps 1 entry; front keeps 0 and back keeps 1, which gives
    // "101". "player" reads as type 2 and "npc" as 1. The -1 only guards an empty top.
    checkReader(
        [](const Json::Value& v) {
            const ChallengePlayerInfos r = R::readChallengePlayers(v);
            return std::to_string(r.remainTimes) + " " + std::to_string(r.top.size()) + std::to_string(r.front.size()) +
                   std::to_string(r.back.size()) + " " + std::to_string(r.self.uid) + "/" + r.self.nickname + "/" +
                   std::to_string(r.self.type) + "/" + std::to_string(r.top.empty() ? -1 : r.top[0].type);
        },
        {{"{\"remain_times\": 3, \"top\": [{\"type\": \"npc\"}, 4], \"front\": [], \"back\": [{}], \"self\": {\"uid\": "
          "9, \"nickname\": \"Me\", \"type\": \"player\"}}",
          "3 101 9/Me/2/1"}});
    // The challenge id keeps 64 bits; the refusal's fields come only from a 403.
    const Json::Value created = parsed(
        "{\"challenge_uid\": 5000000000, \"characters\": [{\"uid\": 1}], \"equipments\": [{\"uid\": 2, \"quality\": 4}], "
        "\"equipments_map_characters\": [{\"equipment_uid\": 2, \"character_uid\": 1}], \"lack_balance\": true}");
    // With status 200, the 64-bit challenge id is read and the equipment's quality 4 reads 0. The
    // lack_balance true is ignored.
    const CreateChallengeResult ok = R::readCreateChallenge(created, 200);
    EXPECT_EQ(ok.challengeUid, 5000000000u);
    ASSERT_EQ(ok.equipments.size(), 1u);
    EXPECT_EQ(ok.equipments[0].quality, 0);
    ASSERT_EQ(ok.equipmentsMapCharacters.size(), 1u);
    EXPECT_EQ(ok.equipmentsMapCharacters[0].characterUid, 1u);
    EXPECT_FALSE(ok.lackBalance);
    // With status 403, challenge_uid is ignored and only the refusal's fields are read.
    const CreateChallengeResult refused = R::readCreateChallenge(
        parsed("{\"challenge_uid\": 5, \"lack_balance\": true, \"purchasable_times\": 2, \"price\": 30}"), 403);
    EXPECT_EQ(refused.challengeUid, 0u);
    EXPECT_TRUE(refused.lackBalance);
    EXPECT_EQ(refused.purchasableTimes, 2);
    EXPECT_EQ(refused.price, 30u);

    // A request's force 9 reads 0, while readFriends keeps force 9 for the same field. The number
    // 2 in the delete list is skipped and the empty object is kept.
    const FriendsRequestMessage requests =
        R::readFriendsRequestMessage(parsed("{\"add\": [{\"uid\": 1, \"force\": 9}], \"delete\": [{}, 2]}"));
    EXPECT_EQ(requests.addList.size(), 1u);
    EXPECT_EQ(requests.addList[0].force, 0);
    EXPECT_EQ(requests.deleteList.size(), 1u);
    EXPECT_EQ(R::readFriends(parsed("{\"friends\": [{\"uid\": 3, \"force\": 9}]}"), "friends").at(0).force, 9);
    EXPECT_EQ(R::readReinforcements(parsed("{\"reinforcements\": [{\"player_uid\": 4, \"is_friend\": true}]}"))
                  .at(0)
                  .isFriend,
              true);
    EXPECT_EQ(R::readUserTutorial(parsed("{\"step\": 3, \"is_finish\": true}")).step, 3);
}

// Lookups go by exact text: "Challenge" gives 0, and the empty text and "Golds" both give stuff
// type 1. A result description exists only for 1 to 4 and a degree description only for 1 and 2; 0
// and the value past the end give empty text.
TEST(ApiRecordsTest, CodesAndDescriptions)
{
    const std::pair<const char*, int> awards[] = {{"championship", 1}, {"challenge", 2}, {"alpha", 3}, {"Challenge", 0}};
    for (const auto& a : awards) {
        std::string text = a.first;
        EXPECT_EQ(PlayerAwardInfo::getType(text), a.second) << a.first;
    }
    const std::pair<const char*, int> stuffs[] = {{"silvers", 2}, {"golds", 3}, {"", 1}, {"Golds", 1}};
    for (const auto& s : stuffs) {
        std::string text = s.first;
        EXPECT_EQ(Stuff::getType(text), s.second) << s.first;
    }
    const char* results[] = {"", "miss", "skip", "good", "perfect", ""};
    for (int result = 0; result <= 5; ++result) {
        FinishAnabasisRP rp;
        rp.result = result;
        EXPECT_EQ(rp.getResultDescription(), results[result]);
    }
    const char* degrees[] = {"", "normal", "hard", ""};
    for (int degree = 0; degree <= 3; ++degree) {
        OpenNewAnabasisRP rp;
        rp.degree = degree;
        EXPECT_EQ(rp.getGameDegreeDescription(), degrees[degree]);
    }

    // A copy is independent of its source: changing and then resetting the copy leaves the
    // source's top entry and nickname as they were, while reset empties the copy's top.
    ChallengePlayerInfos source;
    source.top.resize(1);
    source.self.nickname = "me";
    ChallengePlayerInfos copy = source;
    copy.top[0].rank = 5;
    copy.self.nickname = "other";
    copy.reset();
    EXPECT_EQ(source.top[0].rank, 0);
    EXPECT_EQ(source.self.nickname, "me");
    EXPECT_TRUE(copy.top.empty());

    // reset restores friendData.type and sub_type to 1, the same defaults the message reader gives
    // when they are absent.
    Message message;
    message.friendData.type = 4;
    message.reset();
    EXPECT_EQ(message.friendData.type, 1);
    EXPECT_EQ(message.sub_type, 1);
}

// Uses the shared QuvAPIHelper instance, so each call to answer must unregister its observer
// before returning.
class RepliesDispatchTest : public NetworkFixture {
protected:
    // The calls an observer of the named operation gets for the reply.
    static std::vector<std::string> answer(int type, const char* tag, int status, const std::string& body)
    {
        // The observer lives on this stack frame. It is added before the reply is delivered and
        // removed right after, so the shared helper never keeps a pointer to it once answer
        // returns.
        ApiObserver observer;
        QuvAPIHelper* api = QuvAPIHelper::getSharedInstance();
        api->addObserver(&observer, type);
        // The request carries the tag and the observer for the operation, and the response is
        // built around that request.
        cc::CCRefPtr<QuvHttpRequest> request = cc::CCRefPtr<QuvHttpRequest>::adopt(new QuvHttpRequest());
        request->setTag(tag);
        request->setObserver(&observer, type);
        cc::CCRefPtr<QuvHttpResponse> response = cc::CCRefPtr<QuvHttpResponse>::adopt(new QuvHttpResponse(request.get()));
        // The status and body are set exactly as given; an empty body gives an empty byte vector.
        response->setResponseCode(status);
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        // The client argument is nullptr. Only the response and the request it carries are used to
        // reach the observer.
        api->onHttpRequestCompleted(nullptr, response.get());
        api->removeObserver(&observer);
        return observer.calls;
    }
};

// Every named reply, whatever it reads: a body that is not JSON is a failure with the
// defaults; an empty 2xx body is a success with the defaults.
TEST_F(RepliesDispatchTest, EveryNamedReplyHandlesBrokenBodies)
{
    // Each operation number is paired with the tag the helper must report for it; the first check
    // below confirms that pairing.
    const std::pair<int, const char*> named[] = {
        {4, "upload_account_data"},     {5, "get_account_data"},
        {6, "bind"},                    {7, "update_settings"},
        {8, "get_settings"},            {9, "get_predefined_nickname"},
        {28, "get_battle_character_info"}, {29, "get_messages"},
        {30, "delete_message"},         {31, "get_messages_count_without_handle"},
        {32, "get_shop_characters_info"}, {33, "refresh_shop_characters_info"},
        {34, "point_shop_character"},   {37, "get_power_info"},
        {38, "buy_power"},              {39, "get_shop_characters_state_info"},
        {40, "submit_characters_list_opened"}, {41, "point_one_group_characters"},
        {42, "point_several_groups_characters"}, {43, "get_shop_coppers_info"},
        {44, "deal_shop_coppers"},      {45, "buy_challenge_times"},
        {46, "get_buy_available_challenge_times"}, {47, "get_system_broadcast"},
        {48, "get_character_model_ids"}, {49, "get_group_info"},
        {50, "activate_group"},         {51, "get_can_activate_groups_count"},
    };
    // The operations that read no body (or hand it over unread) stay successful; those
    // whose record carries the account's totals fail without them.
    const std::vector<int> unread = {4, 5, 6, 7, 30, 40, 50};
    // The operations whose records carry account totals; for these even an empty body is a
    // failure.
    const std::vector<int> withTotals = {37, 38, 43, 44, 45};
    for (const auto& operation : named) {
        EXPECT_EQ(QuvAPIHelper::tagForMessageType(operation.first), operation.second);
        // Three broken bodies per operation: text that is not JSON, JSON that is not an object,
        // and an empty body.
        for (const char* body : {"not json", "[1]", ""}) {
            const std::vector<std::string> calls = answer(operation.first, operation.second, 200, body);
            const bool reads = std::find(unread.begin(), unread.end(), operation.first) == unread.end();
            const bool totals = std::find(withTotals.begin(), withTotals.end(), operation.first) != withTotals.end();
            // Worked cases: type 4 is in unread, so it is always ok. Type 8 with "" is ok, but
            // with "not json" or "[1]" it fails. Type 38 is in withTotals, so it fails even with
            // "".
            const bool ok = !reads || (*body == '\0' && !totals);
            EXPECT_EQ(calls, std::vector<std::string>{std::string(operation.second) + (ok ? " ok" : " failed")})
                << operation.second << " " << body;
        }
    }
}

// A reply's text is bounded before it is parsed: the tree of a 16 MB reply of empty
// objects would take most of a gigabyte. Comments are skipped as the reader skips them, so
// a quote inside one hides nothing.
std::string emptyObjects(size_t bytes)
{
    std::string text = "[";
    text.reserve(bytes + 4);
    while (text.size() < bytes)
        text += "{},";
    return text + "{}]";
}

TEST(ReplyParseTest, TextsPastTheValueOrStringBoundAreRefusedUnparsed)
{
    // The object, its list and count − 2 zeros make count values, so values(kMaxValues) sits
    // exactly at the bound and values(kMaxValues + 1) is one past it.
    const auto values = [](size_t count) { return "{\"x\": " + hostile::list(count - 2, [](size_t) { return "0"; }) + "}"; };
    struct Case {
        std::string what;
        std::string text;
        bool parsed;
        const char* why;
    };
    // The bounds are the same whether the long string is a value or a key. A comment's quotes and
    // commas are not counted as strings or values. Malformed text fails with an empty reason,
    // unlike a refusal at a bound.
    const Case cases[] = {
        {"at the value bound", values(QuvJson::kMaxValues), true, ""},
        {"past the value bound", values(QuvJson::kMaxValues + 1), false, "more than 200000 values"},
        {"a string at the bound", "{\"x\": \"" + std::string(QuvJson::kMaxStringBytes, 'a') + "\"}", true, ""},
        {"a string past it", "[\"" + std::string(QuvJson::kMaxStringBytes + 1, 'a') + "\"]", false,
         "a string longer than 65536 bytes"},
        {"a key past it", "{\"" + std::string(QuvJson::kMaxStringBytes + 1, 'k') + "\": 1}", false,
         "a string longer than 65536 bytes"},
        {"escaped quotes stay inside the string", "[\"" + std::string(QuvJson::kMaxStringBytes, '\\') + "\\\"\"]",
         false, "a string longer than 65536 bytes"},
        {"a quote in a block comment", "/* \" */ " + values(QuvJson::kMaxValues + 1) + " /* \" */", false,
         "more than 200000 values"},
        {"a quote in a line comment ended by CR", "// \"\r" + values(QuvJson::kMaxValues + 1), false,
         "more than 200000 values"},
        {"commas in a comment are no values", "/*" + std::string(QuvJson::kMaxValues, ',') + "*/ {}", true, ""},
        {"malformed", "{\"x\": ", false, ""},
        {"a 16 MB reply of empty objects", emptyObjects(16 << 20), false, "more than 200000 values"},
    };
    for (const Case& c : cases) {
        // The value starts as 7 and the reason as "unset". A refused text must therefore leave the
        // value null and write a reason, even an empty one.
        Json::Value value(7);
        std::string why = "unset";
        EXPECT_EQ(QuvJson::parse(c.text, value, &why), c.parsed) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        if (!c.parsed) {
            EXPECT_TRUE(value.isNull()) << c.what;
        }
    }
}

// Reads that apply all or nothing: the first refusal names its key in one line, and the
// reads after it change nothing.
TEST(ReplyCheckTest, StrictReadsRefuseWithOneLine)
{
    struct Case {
        const char* json;
        bool ok;
        const char* line;
    };
    // 5.9 is taken for golds, while -1, "5" and true are refused. level 4294967296 is one past
    // what a uint32_t holds. "list" may be missing but is capped at 3 entries.
    const Case cases[] = {
        {R"({"golds": 5, "level": 3, "numbers": {"powers": 2}, "list": [1, 2]})", true, ""},
        {R"({"golds": 5.9, "level": 3, "numbers": {"powers": 2}})", true, ""},
        {R"({"golds": 5, "level": true, "numbers": {"powers": 2}})", false, "\"level\" is not a number the reply may hold"},
        {R"({"level": 3, "numbers": {"powers": 2}})", false, "\"golds\" is missing"},
        {R"({"golds": null, "level": 3, "numbers": {"powers": 2}})", false, "\"golds\" is missing"},
        {R"({"golds": "5", "level": 3, "numbers": {"powers": 2}})", false, "\"golds\" is not a number the reply may hold"},
        {R"({"golds": -1, "level": 3, "numbers": {"powers": 2}})", false, "\"golds\" is not a number the reply may hold"},
        {R"({"golds": 5, "level": 4294967296, "numbers": {"powers": 2}})", false,
         "\"level\" is not a number the reply may hold"},
        {R"({"golds": 5, "level": 3, "numbers": [2]})", false, "\"numbers\" is not an object"},
        {R"({"golds": 5, "level": 3})", false, "\"numbers\" is missing"},
        {R"({"golds": 5, "level": 3, "numbers": {"powers": 2}, "list": {"a": 1}})", false, "\"list\" is not a list"},
        {R"({"golds": 5, "level": 3, "numbers": {"powers": 2}, "list": [1, 2, 3, 4]})", false,
         "\"list\" holds 4 entries, more than 3"},
        {"[1]", false, "not a JSON object"},
        {"null", false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        Json::Value reply;
        QuvJson::parse(c.json, reply);
        // Start values that differ from anything in the replies.
        uint64_t golds = 99;
        uint32_t level = 99;
        int powers = 99;
        // Every need, object and list call runs even after a refusal. Only the first failure is
        // logged, as one line naming "test" and that key. For example, a missing "numbers" is
        // reported as "numbers" is missing, not as a problem with "powers".
        ReplyCheck check(reply, "test");
        check.need(reply, "golds", golds);
        check.need(reply, "level", level);
        check.need(check.object(reply, "numbers"), "powers", powers);
        const ReplyList list = check.list(reply, "list", 3);
        EXPECT_EQ(check.ok(), c.ok) << c.json;
        if (c.ok) {
            EXPECT_TRUE(log.text.empty()) << log.text;
            continue;
        }
        // Once the check has failed, the optional list comes back empty.
        EXPECT_TRUE(list.empty()) << c.json;
        EXPECT_EQ(log.text, std::string("Engine: reply of test: ") + c.line + "; nothing of it is applied\n") << c.json;
    }
}

// A text and a list the reply must carry: missing, null or of another kind is refused, where
// a list that may be missing reads as empty; an empty text or list is taken.
TEST(ReplyCheckTest, TextsAndListsTheReplyMustCarryAreRefusedMissing)
{
    // When the check fails, rows gives 0 entries even if the reply holds [1]. An empty status and
    // an empty list are both accepted.
    const struct {
        const char* json;
        size_t entries;
        const char* line;
    } cases[] = {
        {R"({"status": "good", "rows": [1, 2]})", 2, ""},
        {R"({"status": "", "rows": []})", 0, ""},
        {R"({"rows": [1]})", 0, "\"status\" is missing"},
        {R"({"status": null, "rows": [1]})", 0, "\"status\" is missing"},
        {R"({"status": 3, "rows": [1]})", 0, "\"status\" is not a text"},
        {R"({"status": "good"})", 0, "\"rows\" is missing"},
        {R"({"status": "good", "rows": null})", 0, "\"rows\" is missing"},
        {R"({"status": "good", "rows": {"a": 1}})", 0, "\"rows\" is not a list"},
        {R"({"status": "good", "rows": [1, 2, 3]})", 0, "\"rows\" holds 3 entries, more than 2"},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        Json::Value reply;
        QuvJson::parse(c.json, reply);
        ReplyCheck check(reply, "test");
        // Starts as "kept". On success it must equal the reply's text, even when that text is
        // empty.
        std::string status = "kept";
        check.need(reply, "status", status);
        const ReplyList rows = check.needList(reply, "rows", 2);
        EXPECT_EQ(check.ok(), *c.line == 0) << c.json;
        EXPECT_EQ(rows.size(), c.entries) << c.json;
        if (check.ok()) {
            EXPECT_EQ(status, reply["status"].asString()) << c.json;
        }
        // An accepted reply logs nothing at all.
        const std::string line = *c.line ? std::string("Engine: reply of test: ") + c.line + "; nothing of it is applied\n" : "";
        EXPECT_EQ(log.text, line) << c.json;
    }
}

// A list shown in part keeps its first entries, with one line; one that is missing is empty.
TEST(ReplyCheckTest, ListsShownInPartAreCutWithOneLine)
{
    // first() cuts the 1200 rows to 500 and logs one line without failing the check. A missing key
    // gives an empty list and also leaves the check ok.
    Json::Value reply;
    ASSERT_TRUE(QuvJson::parse("{\"rows\": " + hostile::list(1200, [](size_t i) { return std::to_string(i); }) + "}", reply));
    testsupport::LogCapture log;
    ReplyCheck check(reply, "ranking");
    const ReplyList rows = check.first(reply, "rows", 500);
    const ReplyList none = check.first(reply, "other", 500);
    EXPECT_TRUE(check.ok());
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(rows[499].asInt(), 499);
    int sum = 0;
    for (const Json::Value& row : rows)
        sum += row.asInt();
    // The sum of 0 through 499 is 124750, which proves the first 500 entries were kept in order.
    EXPECT_EQ(sum, 499 * 500 / 2);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(log.text, "Engine: reply of ranking: \"rows\" holds 1200 entries; the first 500 are taken\n");
}

// Named replies whose records carry the account's totals (and the terms a screen takes with
// them) are refused without them, so a stamina purchase never sets the ingots to 0, nor a
// copper draw the draws left; lists are cut at what a screen shows.
TEST_F(RepliesDispatchTest, NamedRepliesWithTotalsAreRefusedWithoutThem)
{
    // A missing total, a total given as text, a negative total, an empty 204 body, truncated JSON
    // and JSON nested past the depth limit each count as a failure. get_settings with an empty
    // object stays ok.
    struct Case {
        int type;
        const char* tag;
        int status;
        std::string body;
        bool ok;
    };
    const Case cases[] = {
        {38, "buy_power", 200, R"({"powers": 40, "silvers": 5, "times": 1})", true},
        {38, "buy_power", 200, R"({"powers": 40})", false},
        {38, "buy_power", 200, R"({"powers": 40, "silvers": "5"})", false},
        {38, "buy_power", 204, "", false},
        {38, "buy_power", 200, hostile::truncated(R"({"powers": 40, "silvers": 5})"), false},
        {38, "buy_power", 200, hostile::nestedPastDepth(), false},
        {44, "deal_shop_coppers", 200, R"({"silvers": 1, "coppers": 2, "price": 3, "amount": 4, "times": 5})", true},
        {44, "deal_shop_coppers", 200, R"({"silvers": 1, "coppers": -2, "price": 3, "amount": 4, "times": 5})", false},
        // The next draw's terms, which the copper draw's screen takes with the totals.
        {44, "deal_shop_coppers", 200, R"({"silvers": 1, "coppers": 2, "price": 3, "amount": 4})", false},
        {44, "deal_shop_coppers", 200, R"({"silvers": 1, "coppers": 2, "price": 3, "times": 5})", false},
        {44, "deal_shop_coppers", 200, R"({"silvers": 1, "coppers": 2, "amount": 4, "times": 5})", false},
        {43, "get_shop_coppers_info", 200, R"({"silvers": 1})", false},
        {45, "buy_challenge_times", 200, R"({"silvers": 1, "remain_times": 2, "purchasable_times": 3})", true},
        {45, "buy_challenge_times", 200, R"({"remain_times": 2, "purchasable_times": 3})", false},
        {45, "buy_challenge_times", 200, R"({"silvers": 1, "remain_times": 2})", false},
        {37, "get_power_info", 200, R"({"silvers": 9})", false},
        {8, "get_settings", 200, "{}", true},
    };
    // Each case must produce exactly one observer call. Only 80 characters of the body go into the
    // failure message, because some hostile bodies are large.
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.type, c.tag, c.status, c.body),
                  std::vector<std::string>{std::string(c.tag) + (c.ok ? " ok" : " failed")})
            << c.tag << " " << c.body.substr(0, 80);
}

// A reader called directly logs its cut as "reply:" with no tag. Friends are cut at kRows (500);
// broadcasts and drawn ids are each cut at 100.
TEST(ReplyReaderTest, ListsAreCutAtWhatAScreenShows)
{
    const std::string friends =
        "{\"friends\": " + hostile::list(2000, [](size_t i) { return "{\"uid\": " + std::to_string(i + 1) + "}"; }) + "}";
    const std::string lines = "{\"broadcast\": " + hostile::list(1000, [](size_t) { return "\"x\""; }) + "}";
    const std::string draw = "{\"character_model_ids\": " + hostile::list(5000, [](size_t) { return "1"; }) + "}";
    testsupport::LogCapture log;
    EXPECT_EQ(R::readFriends(parsed(friends), "friends").size(), ReplyCaps::kRows);
    EXPECT_EQ(R::readSystemBroadcast(parsed(lines)).broadcast.size(), ReplyCaps::kAnnouncements);
    PointOneGroupCharactersResult drawn;
    R::readGroupDraw(parsed(draw), drawn);
    EXPECT_EQ(drawn.character_model_ids.size(), ReplyCaps::kGiven);
    EXPECT_EQ(log.text, "Engine: reply: \"friends\" holds 2000 entries; the first 500 are taken\n"
                        "Engine: reply: \"broadcast\" holds 1000 entries; the first 100 are taken\n"
                        "Engine: reply: \"character_model_ids\" holds 5000 entries; the first 100 are taken\n");
}

} // namespace
