// The stand-in server's social routes answered to the game's own client: the sample players
// found, invited and detailed; a friend request answered from the messages; stamina sent
// and collected; awards, achievements and gift codes claimed once; all kept over a restart.
#include <ostream>

#include "Network/NetworkTaskResult.h"
#include "SampleEquipment.h"
#include "SampleGrowth.h"
#include "SamplePlayers.h"
#include "StandInServerFixture.h"

namespace {

using namespace standintest;
using Outcome = RecordingResponder::Outcome;

// The home menu's badge counts as the client's counters read them.
struct Badges {
    int messages, gifts, rewards;
    bool operator==(const Badges& o) const { return messages == o.messages && gifts == o.gifts && rewards == o.rewards; }
};

void PrintTo(const Badges& b, std::ostream* out)
{
    *out << "messages " << b.messages << ", gifts " << b.gifts << ", rewards " << b.rewards;
}

class SocialRoutesTest : public StandInServerTest {
protected:
    // Signs a new player up (which also signs in).
    void newPlayer(const std::string& device, const std::string& nickname)
    {
        ASSERT_FALSE(signUp(device, nickname, sample::kStartingStrategist).failed);
    }
    Json::Value reply(const std::function<NetworkTask*(NetworkTaskResponder*)>& start)
    {
        const Outcome outcome = run(start);
        EXPECT_FALSE(outcome.failed) << outcome.statusCode << " " << outcome.subDescription;
        return json(outcome);
    }
    std::vector<std::string> nicknames(const Json::Value& reply)
    {
        std::vector<std::string> names;
        for (const Json::Value& row : reply["friends"])
            names.push_back(row["nickname"].asString());
        return names;
    }
    uint64_t uidOf(const Json::Value& reply, const std::string& nickname)
    {
        for (const Json::Value& row : reply["friends"])
            if (row["nickname"].asString() == nickname)
                return row["uid"].asUInt64();
        return 0;
    }
    uint64_t findPlayer(const std::string& nickname)
    {
        return uidOf(reply([&](NetworkTaskResponder* r) { return manager()->searchPlayers(r, nickname.c_str()); }),
                     nickname);
    }
    Json::Value friends() { return reply([](NetworkTaskResponder* r) { return manager()->getFriendsList(r); }); }
    // The signed-in player's messages waiting now.
    std::vector<Message> messagesNow()
    {
        GetSystemMessageTaskResult messages;
        run([](NetworkTaskResponder* r) { return manager()->getSystemMessages(r); },
            [&](NetworkTaskResult* result) { messages = *dynamic_cast<GetSystemMessageTaskResult*>(result); });
        return messages.now;
    }
    Badges badges()
    {
        GameMessageManager* counters = GameMessageManager::sharedManager();
        counters->updateSystemMessage();
        counters->updateUnacceptedPowerMessage();
        counters->updateRewardMessage();
        deliverAll();
        return {counters->getSystemMessageCount(), counters->getUnacceptedPowerMessageCount(),
                counters->getRewardMessageCount()};
    }
};

TEST_F(SocialRoutesTest, SamplePlayersAreFoundInvitedAndShowTheirTeams)
{
    newPlayer("device-one", "阿甲");
    const Json::Value recommended = reply([](NetworkTaskResponder* r) { return manager()->getRecommendUsers(r); });
    EXPECT_EQ(recommended["friends"].size(), 5u);
    for (const Json::Value& row : recommended["friends"]) {
        EXPECT_GT(row["uid"].asUInt64(), 0u);
        EXPECT_GT(row["force"].asUInt64(), 0u);
        EXPECT_GT(row["character_model_id"].asInt(), 0);
    }

    // A name with a blank and one with a slash each travel as one segment.
    const uint64_t moss = findPlayer("Moss Lantern");
    ASSERT_NE(moss, 0u);
    const Json::Value slashed =
        reply([](NetworkTaskResponder* r) { return manager()->searchPlayers(r, "Moss/Lantern"); });
    EXPECT_TRUE(slashed["friends"].empty());
    EXPECT_EQ(nicknames(reply([](NetworkTaskResponder* r) { return manager()->searchPlayers(r, "Lantern"); })),
              std::vector<std::string>{"Moss Lantern"});

    // A sample player answers an invitation at once.
    const Outcome invited = run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, moss); });
    EXPECT_FALSE(invited.failed);
    EXPECT_EQ(invited.statusCode, 204);
    EXPECT_EQ(nicknames(friends()), std::vector<std::string>{"Moss Lantern"});
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, moss); }).statusCode, 409);

    const Json::Value detail = reply([&](NetworkTaskResponder* r) { return manager()->getFriendDetailInfo(r, moss); });
    ASSERT_EQ(detail["characters"].size(), 3u);
    EXPECT_EQ(detail["characters"][0]["model_id"].asInt(), 103);
    EXPECT_EQ(detail["characters"][0]["level"].asInt(), 7);
    ASSERT_EQ(detail["scenarios"].size(), 1u);
    EXPECT_EQ(detail["scenarios"][0]["level"].asInt(), 0);
    EXPECT_EQ(detail["scenarios"][0]["chapter"].asInt(), 1);

    // Deleting ends the friendship on both sides; a restart keeps what is stored.
    EXPECT_FALSE(run([&](NetworkTaskResponder* r) { return manager()->deleteFriend(r, moss); }).failed);
    EXPECT_TRUE(friends()["friends"].empty());
    EXPECT_FALSE(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, moss); }).failed);
    stopServer();
    startServer();
    ASSERT_FALSE(signIn("device-one").failed);
    EXPECT_EQ(nicknames(friends()), std::vector<std::string>{"Moss Lantern"});
    EXPECT_EQ(findPlayer("Moss Lantern"), moss);  // seeded once
}

// The picker's list lends each friend's best hero and a few sample players'; a battle opens
// only with a hero of the player's own latest list, and a helping stranger invited becomes
// a friend as one invited from the friends screen does.
TEST_F(SocialRoutesTest, ReinforcementsLendBestHeroesAndOnlyThoseOfferedOpenABattle)
{
    newPlayer("device-two", "阿乙");
    newPlayer("device-three", "阿丙");
    newPlayer("device-one", "阿甲");
    const uint64_t second = findPlayer("阿乙"), third = findPlayer("阿丙");
    const uint64_t rock = findPlayer("石敢当"), elder = findPlayer("南山翁"), firefly = findPlayer("流萤");
    // A friend who is a client, one who ties on level, colour and step, and one a sample
    // player; an invitation still waits on another client.
    for (uint64_t other : {second, rock, elder, third})
        EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, other); }).statusCode, 204);
    ASSERT_FALSE(signIn("device-two").failed);
    std::vector<Message> messages = messagesNow();
    ASSERT_EQ(messages.size(), 1u);
    const Message asked = messages[0];
    EXPECT_EQ(run([&](NetworkTaskResponder* r) {
                  return manager()->acceptFriendRequest(r, asked.message_uid, asked.friendData.uid, asked.friendData.request_uid);
              }).statusCode,
              204);
    // 阿乙's heroes beyond the starting one, none in the fight order: the best by level,
    // then colour, then step.
    stopServer();
    uint64_t secondBest = 0;
    {
        standin::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.open(database, error)) << error;
        for (const standin::Hero& hero : std::vector<standin::Hero>{
                 {0, 103, 20, 0, 2, 0}, {0, 101, 20, 0, 3, 0}, {0, 105, 20, 0, 3, 1}, {0, 102, 19, 0, 4, 3}}) {
            const uint64_t uid = store.addHero(second, hero);
            if (hero.model == 105)
                secondBest = uid;
        }
    }
    startServer();
    ASSERT_FALSE(signIn("device-one").failed);

    const Json::Value list = reply([](NetworkTaskResponder* r) { return manager()->getReinforcementPlayers(r); });
    std::map<uint64_t, Json::Value> lent;
    std::vector<std::string> friendNames, strangerNames;
    for (const char* key : {"friends", "players"})
        for (const Json::Value& row : list[key]) {
            (key == std::string("friends") ? friendNames : strangerNames).push_back(row["nickname"].asString());
            lent[row["uid"].asUInt64()] = row["character"];
        }
    EXPECT_EQ(friendNames, (std::vector<std::string>{"石敢当", "南山翁", "阿乙"}));
    EXPECT_EQ(strangerNames, (std::vector<std::string>{"流萤", "Moss Lantern", "晚晴"})) << "those nearest level 1";
    ASSERT_EQ(list["invites"].size(), 1u);
    EXPECT_EQ(list["invites"][0].asUInt64(), third);
    EXPECT_EQ(list["reinforcements"].size(), 6u) << "the same heroes under the older key";
    // 石敢当 lends the lead of level 15, 阿乙 the hero of level 20 with the better colour and
    // step, 南山翁 the stronger of two of level 11, colour 2 and step 1.
    EXPECT_EQ(lent[rock]["model"].asInt(), 102);
    EXPECT_EQ(lent[rock]["level"].asInt(), 15);
    EXPECT_EQ(lent[rock]["rating"].asInt(), 1);
    // A sample player's hero is shown with what it wears, as the arena gives it.
    auto shownValues = [](const std::string& nickname, unsigned model) {
        for (const sample::SamplePlayer& player : sample::samplePlayers())
            for (const sample::SampleHero& hero : player.team)
                if (player.nickname == nickname && hero.model == model) {
                    std::vector<sample::WornItem> worn;
                    for (const sample::SampleItem& item : hero.wears)
                        worn.push_back(sample::WornItem{sample::equipmentModel(item.model), item.level});
                    return sample::heroShownValues(*sample::unitModel(model), hero.level, hero.qualityLevel, worn);
                }
        ADD_FAILURE() << nickname << " has no hero " << model;
        return sample::UnitValues{};
    };
    const sample::UnitValues rockValues = shownValues("石敢当", 102);
    EXPECT_EQ(lent[rock]["attack"].asInt(), rockValues.attack);
    EXPECT_EQ(lent[rock]["defense"].asInt(), rockValues.defence);
    EXPECT_EQ(lent[rock]["life"].asInt(), rockValues.health);
    EXPECT_EQ(lent[second]["uid"].asUInt64(), secondBest);
    const int attack106 = shownValues("南山翁", 106).attack;
    const int attack107 = shownValues("南山翁", 107).attack;
    ASSERT_NE(attack106, attack107);
    EXPECT_EQ(lent[elder]["model"].asInt(), attack106 > attack107 ? 106 : 107);
    EXPECT_EQ(lent[firefly]["model"].asInt(), 104);

    auto openWith = [&](uint64_t hero) {
        return run([&](NetworkTaskResponder* r) { return manager()->createAnabasis(r, 0, 0, 1, 1, hero); });
    };
    const uint64_t rockHero = lent[rock]["uid"].asUInt64(), fireflyHero = lent[firefly]["uid"].asUInt64();
    uint64_t rockOther = 0;
    const Json::Value rockTeam = reply([&](NetworkTaskResponder* r) { return manager()->getFriendDetailInfo(r, rock); });
    for (const Json::Value& hero : rockTeam["characters"])
        if (hero["uid"].asUInt64() != rockHero)
            rockOther = hero["uid"].asUInt64();
    ASSERT_NE(rockOther, 0u);
    struct Case {
        const char* what;
        uint64_t hero;
        int status;
    };
    const Case cases[] = {{"a friend's hero", rockHero, 200},
                          {"a stranger's hero", fireflyHero, 200},
                          {"a friend's hero not lent", rockOther, 403},
                          {"nobody's hero", 987654, 403}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome opened = openWith(c.hero);
        EXPECT_EQ(opened.statusCode, c.status) << opened.subDescription;
        if (c.status == 403) {
            EXPECT_EQ(opened.subCode, 4033);
            EXPECT_EQ(opened.subDescription, "这位援军不存在");
        }
    }
    // Another player was never offered these; the offers outlive a restart.
    ASSERT_FALSE(signIn("device-three").failed);
    EXPECT_EQ(openWith(rockHero).subCode, 4033);
    stopServer();
    startServer();
    ASSERT_FALSE(signIn("device-one").failed);
    EXPECT_EQ(openWith(fireflyHero).statusCode, 200);

    // The helping stranger, invited, answers at once and lends as a friend from then on.
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, firefly); }).statusCode, 204);
    EXPECT_EQ(nicknames(friends()), (std::vector<std::string>{"石敢当", "流萤", "南山翁", "阿乙"})) << "by when, then by id";
    const Json::Value after = reply([](NetworkTaskResponder* r) { return manager()->getReinforcementPlayers(r); });
    EXPECT_EQ(after["friends"].size(), 4u);
    for (const Json::Value& row : after["players"])
        EXPECT_NE(row["uid"].asUInt64(), firefly);
}

TEST_F(SocialRoutesTest, RequestsAreAnsweredFromMessagesAndStaminaGoesBothWays)
{
    newPlayer("device-two", "阿乙");
    newPlayer("device-one", "阿甲");
    const uint64_t second = findPlayer("阿乙");
    ASSERT_NE(second, 0u);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, second); }).statusCode, 204);

    ASSERT_FALSE(signIn("device-two").failed);
    std::vector<Message> messages = messagesNow();
    ASSERT_EQ(messages.size(), 1u);
    const Message invitation = messages[0];
    EXPECT_EQ(invitation.sub_type, 2);
    EXPECT_EQ(invitation.friendData.type, 5);
    EXPECT_EQ(invitation.friendData.nickname, "阿甲");
    const uint64_t first = invitation.friendData.uid;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) {
                  return manager()->acceptFriendRequest(r, invitation.message_uid, first, invitation.friendData.request_uid);
              }).statusCode,
              204);
    EXPECT_EQ(nicknames(friends()), std::vector<std::string>{"阿甲"});

    // Stamina: once a day to a friend, collected once by them.
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->sendPowerToFriend(r, first); }).statusCode, 204);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->sendPowerToFriend(r, first); }).statusCode, 403);
    const Json::Value sent = reply([](NetworkTaskResponder* r) { return manager()->getFriendListForAlreadySentPower(r); });
    EXPECT_EQ(sent["friends"][0].asUInt64(), first);

    ASSERT_FALSE(signIn("device-one").failed);
    const int64_t before = playerData().m_PowerValue;
    Json::Value waiting = reply([](NetworkTaskResponder* r) { return manager()->getFriendListForSentMePower(r); });
    EXPECT_EQ(waiting["friends"][0].asUInt64(), second);
    EXPECT_TRUE(waiting["received"].empty());
    const Json::Value taken = reply([&](NetworkTaskResponder* r) { return manager()->receivePowerFromFriend(r, second); });
    EXPECT_EQ(taken["powers"].asInt64(), before + 1);
    waiting = reply([](NetworkTaskResponder* r) { return manager()->getFriendListForSentMePower(r); });
    EXPECT_TRUE(waiting["friends"].empty());
    EXPECT_EQ(waiting["received"][0].asUInt64(), second);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->receivePowerFromFriend(r, second); }).statusCode, 404);
    // The acceptance left its notice, which a confirm deletes.
    messages = messagesNow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].friendData.type, 2);
    const int notice = messages[0].message_uid;
    EXPECT_FALSE(run([&](NetworkTaskResponder* r) { return manager()->deleteSystemMessage(r, notice); }).failed);
    EXPECT_TRUE(run([&](NetworkTaskResponder* r) { return manager()->deleteSystemMessage(r, notice); }).failed);
}

TEST_F(SocialRoutesTest, AwardsAchievementsAndGiftCodesAreClaimedOnce)
{
    newPlayer("device-one", "阿甲");
    const uint64_t ingots = playerData().m_YuanbaoAmount;
    const Json::Value awards = reply([](NetworkTaskResponder* r) { return manager()->getSystemRewards(r); });
    ASSERT_EQ(awards["awards"].size(), 2u);
    EXPECT_EQ(awards["awards"][0]["type"].asString(), "alpha");
    EXPECT_EQ(awards["awards"][0]["stuff"]["type"].asString(), "gold");
    EXPECT_EQ(awards["awards"][1]["type"].asString(), "reinforcement");
    EXPECT_EQ(awards["awards"][1]["create_at"].asInt64(), clock - 86400);
    const uint64_t alpha = awards["awards"][0]["uid"].asUInt64();
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->acceptSystemReward(r, alpha); }).statusCode, 200);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->acceptSystemReward(r, alpha); }).statusCode, 404);
    EXPECT_EQ(playerData().m_YuanbaoAmount, ingots + 100);

    // Day one of signing in is ready; the second the day after.
    Json::Value counts = reply([](NetworkTaskResponder* r) { return manager()->getAchievementsCount(r); });
    EXPECT_EQ(counts["signin"].asUInt64(), 1u);
    EXPECT_EQ(counts["levelup"].asUInt64(), 0u);
    EXPECT_EQ(run([](NetworkTaskResponder* r) { return manager()->acceptAchievement(r, "signin", 2); }).statusCode, 403);
    EXPECT_EQ(run([](NetworkTaskResponder* r) { return manager()->acceptAchievement(r, "signin", 1); }).statusCode, 200);
    EXPECT_EQ(run([](NetworkTaskResponder* r) { return manager()->acceptAchievement(r, "signin", 1); }).statusCode, 409);
    clock += 86400;
    const Json::Value infos = reply([](NetworkTaskResponder* r) { return manager()->getAchievementsInfo(r, "signin"); });
    ASSERT_EQ(infos["infos"].size(), 7u);
    EXPECT_EQ(infos["infos"][0]["status"].asString(), "got");
    EXPECT_EQ(infos["infos"][1]["status"].asString(), "canget");
    EXPECT_EQ(infos["infos"][1]["days"].asUInt64(), 2u);
    EXPECT_EQ(infos["infos"][2]["status"].asString(), "none");
    EXPECT_EQ(infos["infos"][1]["items"].size(), 2u);

    // Gift codes: once per account; unknown codes and path tricks are unknown codes.
    const Outcome gift = run([](NetworkTaskResponder* r) { return manager()->exchangeGift(r, "WELCOME2026"); });
    ASSERT_EQ(gift.statusCode, 200);
    const Json::Value given = json(gift);
    EXPECT_EQ(given["gift_numbers"]["golds"].asUInt64(), 250u);
    EXPECT_EQ(given["numbers"]["golds"].asUInt64(), ingots + 100 + 20 + 250);
    ASSERT_EQ(given["souls"].size(), 1u);
    EXPECT_EQ(given["souls"][0]["amount"].asUInt64(), 3u);
    for (const char* code : {"WELCOME2026", "nope", "../players", "WELCOME2026/..", "a?b#c"}) {
        SCOPED_TRACE(code);
        const Outcome refused = run([&](NetworkTaskResponder* r) { return manager()->exchangeGift(r, code); });
        EXPECT_EQ(refused.subCode, std::string(code) == "WELCOME2026" ? 4023 : 3001);
    }
}

// Each badge counts what waits for the player: a message until it is answered or confirmed,
// a friend's stamina until it is taken, an award or a reached achievement until claimed.
TEST_F(SocialRoutesTest, BadgeCountsFollowWhatWaitsForThePlayer)
{
    newPlayer("device-two", "阿乙");
    newPlayer("device-one", "阿甲");
    // Two awards (a test award and lent heroes' points) and the first day of signing in.
    EXPECT_EQ(badges(), (Badges{0, 0, 3}));
    const uint64_t second = findPlayer("阿乙");
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->addFriend(r, second); }).statusCode, 204);

    ASSERT_FALSE(signIn("device-two").failed);
    EXPECT_EQ(badges().messages, 1);  // the invitation
    std::vector<Message> messages = messagesNow();
    ASSERT_EQ(messages.size(), 1u);
    const Message invitation = messages[0];
    const uint64_t first = invitation.friendData.uid;
    ASSERT_EQ(run([&](NetworkTaskResponder* r) {
                  return manager()->acceptFriendRequest(r, invitation.message_uid, first, invitation.friendData.request_uid);
              }).statusCode,
              204);
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->sendPowerToFriend(r, first); }).statusCode, 204);
    EXPECT_EQ(badges().messages, 0);

    ASSERT_FALSE(signIn("device-one").failed);
    EXPECT_EQ(badges(), (Badges{1, 1, 3}));  // the acceptance's notice and the stamina
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->receivePowerFromFriend(r, second); }).statusCode,
              200);
    const Json::Value awards = reply([](NetworkTaskResponder* r) { return manager()->getSystemRewards(r); });
    const uint64_t alpha = awards["awards"][0]["uid"].asUInt64();
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->acceptSystemReward(r, alpha); }).statusCode, 200);
    ASSERT_EQ(run([](NetworkTaskResponder* r) { return manager()->acceptAchievement(r, "signin", 1); }).statusCode, 200);
    EXPECT_EQ(badges(), (Badges{1, 0, 1}));
}

} // namespace
