// The stand-in's arena, points shop and collection book, answered to the game's own
// client over loopback: ranks of the sample players and of new players, challenges and
// their results, the day's challenges and their purchase, points paid by rank and traded
// for pills, and groups activated with the spent heroes remembered as held.
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "SampleArena.h"
#include "SamplePlayers.h"
#include "StandInServerFixture.h"

namespace {

using namespace standintest;

// The helpers each run one request through the game's network manager against the server and
// return either the recorded outcome or its parsed JSON body.
class ArenaBookRoutesTest : public StandInServerTest {
protected:
    // A signed-up player; its id.
    uint64_t newPlayer(const std::string& device, const std::string& nickname)
    {
        // Signs up with hero model 102, which the first test later reads back as the player's
        // character model id. A failed sign-up is reported, but the uid is still read from
        // whatever body came back.
        const RecordingResponder::Outcome created = signUp(device, nickname, 102);
        EXPECT_FALSE(created.failed) << created.subDescription;
        return json(created)["uid"].asUInt64();
    }

    // Changes the store behind the server's back, as another part of the game would.
    void sql(const std::string& statement)
    {
        // Writes go straight to the database file, bypassing the server's routes. Tests use it to
        // set ingots or insert heroes, which the server must then read back.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        // The streamed error text comes from sqlite3_exec; it stays null on success, hence the
        // fallback to an empty string.
        EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        // sqlite3_free accepts a null pointer, so this runs whether or not the statement failed.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Returns the arena list with its top, front, self and back entries and the remaining
    // challenge count.
    Json::Value ranks() { return json(run([](NetworkTaskResponder* r) { return manager()->getJWCRankData(r); })); }

    // The caller passes the rank it believes the entry holds. The first test expects 412 when that
    // rank is stale.
    RecordingResponder::Outcome challenge(const Json::Value& entry, int rank)
    {
        return run([&](NetworkTaskResponder* r) {
            return manager()->startJWC(r, entry["uid"].asUInt64(), 2, rank);
        });
    }

    // Reports a contest's outcome by the challenge_uid that the start returned. The returned body
    // carries the new rank, the awards and the prestige.
    Json::Value finishChallenge(uint64_t id, bool won)
    {
        return json(run([&](NetworkTaskResponder* r) { return manager()->finishJWC(r, id, won); }));
    }

    // The sample players in their arena order: the most renowned first.
    static std::vector<sample::SamplePlayer> ranked()
    {
        // stable_sort keeps the sample list's own order among players of equal prestige.
        std::vector<sample::SamplePlayer> players = sample::samplePlayers();
        std::stable_sort(players.begin(), players.end(),
                         [](const sample::SamplePlayer& a, const sample::SamplePlayer& b) { return a.prestige > b.prestige; });
        return players;
    }

    // A start's opponent wears the items of the sample player's team, hero by hero, each
    // named in a link of its own by a uid, as the player data names them.
    static void expectDressedAs(const Json::Value& contest, const sample::SamplePlayer& player)
    {
        // Maps each hero uid to its position in the characters array so links can be grouped by
        // team place. Because places.size() is evaluated before the insertion, the positions come
        // out as 0, 1, 2 in order, and a repeated uid is ignored.
        std::map<uint64_t, size_t> places;
        for (const Json::Value& hero : contest["characters"])
            places.emplace(hero["uid"].asUInt64(), places.size());
        std::map<uint64_t, unsigned> models;
        for (const Json::Value& item : contest["equipments"])
            models[item["uid"].asUInt64()] = item["model_id"].asUInt();
        // For each team place, worn collects the models linked to that hero and wanted holds the
        // sample player's items for the same place.
        std::vector<std::vector<unsigned>> worn(player.team.size()), wanted(player.team.size());
        for (const Json::Value& link : contest["equipments_map_characters"]) {
            // Each link's equipment uid must be an unsigned 64-bit number. The next two checks
            // require that both ends of the link name a hero and an item present in the contest.
            ASSERT_TRUE(link["equipment_uid"].isUInt64()) << link.toStyledString();
            ASSERT_EQ(places.count(link["character_uid"].asUInt64()), 1u) << link.toStyledString();
            ASSERT_EQ(models.count(link["equipment_uid"].asUInt64()), 1u) << link.toStyledString();
            worn[places[link["character_uid"].asUInt64()]].push_back(models[link["equipment_uid"].asUInt64()]);
        }
        // The number of links must equal the number of distinct item uids.
        EXPECT_EQ(contest["equipments_map_characters"].size(), models.size()) << "one link an item";
        for (size_t place = 0; place < player.team.size(); ++place) {
            for (const sample::SampleItem& item : player.team[place].wears)
                wanted[place].push_back(item.model);
            // Sorting both sides makes the comparison ignore listing order, while repeated models
            // still have to match in number.
            std::sort(worn[place].begin(), worn[place].end());
            std::sort(wanted[place].begin(), wanted[place].end());
        }
        // Compares the whole per-place table at once, so a hero wearing another place's items
        // fails here.
        EXPECT_EQ(worn, wanted) << player.nickname;
    }

    // Looks the nickname up linearly. When nothing matches, it records a non-fatal failure and
    // returns the first sample player so the caller can continue.
    static const sample::SamplePlayer& sampleNamed(const std::string& nickname)
    {
        for (const sample::SamplePlayer& player : sample::samplePlayers())
            if (nickname == player.nickname)
                return player;
        ADD_FAILURE() << "no sample player " << nickname;
        return sample::samplePlayers().front();
    }

    // Extracts only the rank numbers; for example, the three top entries become {1, 2, 3}.
    static std::vector<int> rankList(const Json::Value& list)
    {
        std::vector<int> out;
        for (const Json::Value& entry : list)
            out.push_back(entry["rank"].asInt());
        return out;
    }
};

// The sample players hold the top ranks from the first start; a new player comes in below
// them, sees the three just above, challenges one of them and takes its rank with a win.
TEST_F(ArenaBookRoutesTest, SamplePlayersRankFirstAndAWinSwapsRanks)
{
    const uint64_t me = newPlayer("device-a", "风舟");
    const std::vector<sample::SamplePlayer> samples = ranked();
    // With N sample players holding ranks 1 to N, the new player enters at N + 1. The front list
    // is then ranks N - 2, N - 1 and N, and back is empty.
    const int last = int(samples.size());
    Json::Value list = ranks();
    EXPECT_EQ(list["remain_times"].asInt(), sample::arenaRules().challengesPerDay);
    EXPECT_EQ(rankList(list["top"]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rankList(list["front"]), (std::vector<int>{last - 2, last - 1, last}));
    EXPECT_EQ(list["self"]["rank"].asInt(), last + 1);
    EXPECT_EQ(list["self"]["uid"].asUInt64(), me);
    EXPECT_EQ(list["self"]["character_model_id"].asInt(), 102);
    EXPECT_TRUE(list["back"].empty());
    const Json::Value& first = list["top"][0];
    EXPECT_EQ(first["nickname"].asString(), samples[0].nickname);
    EXPECT_EQ(first["character_model_id"].asUInt(), samples[0].team[0].model);
    EXPECT_EQ(first["point"].asInt(), sample::arenaSalary(1));
    EXPECT_GT(first["force"].asInt64(), list["self"]["force"].asInt64());

    // front[2] is the entry directly above the player, at rank last.
    const Json::Value target = list["front"][2];
    // Both refusals are tried before the real challenge: a stale rank (last - 1 for an entry at
    // last) is expected to give 412, and challenging oneself 403.
    const struct {
        const char* name;
        Json::Value entry;
        int rank;
        int status;
    } refusals[] = {
        {"rank moved", target, last - 1, 412},
        {"the player's own entry", list["self"], last + 1, 403},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_EQ(challenge(refusal.entry, refusal.rank).statusCode, refusal.status);
    }

    const RecordingResponder::Outcome started = challenge(target, last);
    ASSERT_FALSE(started.failed) << started.subDescription;
    const Json::Value contest = json(started);
    // samples is sorted by prestige, so the entry at rank last is samples.back(), the least
    // renowned sample player.
    const sample::SamplePlayer& opponent = samples.back();
    ASSERT_EQ(contest["characters"].size(), opponent.team.size());
    EXPECT_EQ(contest["characters"][0]["model_id"].asUInt(), opponent.team[0].model);
    EXPECT_EQ(contest["characters"][0]["level"].asInt(), opponent.team[0].level);
    expectDressedAs(contest, opponent);
    EXPECT_FALSE(contest["equipments"].empty()) << "the opponent wears something";

    // Another player cannot challenge the same entry while the contest is open.
    newPlayer("device-b", "石溪");
    // The second sign-up made device-b the acting player, so this attempt comes from it. It is
    // expected to give 409 while the first contest is still open; signIn then switches back to
    // device-a.
    EXPECT_EQ(challenge(target, last).statusCode, 409);
    signIn("device-a");

    // The win gives the player rank last. The total prestige equals the award, so the player had
    // none before.
    const Json::Value result = finishChallenge(contest["challenge_uid"].asUInt64(), true);
    EXPECT_EQ(result["challenge"]["rank"].asInt(), last);
    EXPECT_EQ(result["awards"]["prestige"].asInt(), sample::arenaRules().prestigeForWin);
    EXPECT_EQ(result["prestige"].asInt(), sample::arenaRules().prestigeForWin);
    // Finishing the same challenge_uid a second time is expected to give 409.
    const RecordingResponder::Outcome again =
        run([&](NetworkTaskResponder* r) { return manager()->finishJWC(r, contest["challenge_uid"].asUInt64(), true); });
    EXPECT_EQ(again.statusCode, 409) << "a contest is finished once";

    // After a restart the ranks stay and no sample player is ranked twice.
    stopServer();
    // After the restart, the ranks are read from stored state. The beaten player now sits at last
    // + 1, the only entry in back.
    startServer();
    signIn("device-a");
    list = ranks();
    EXPECT_EQ(list["self"]["rank"].asInt(), last);
    // Only the one started contest used up a challenge; the refusals and the other player's 409
    // left the count alone.
    EXPECT_EQ(list["remain_times"].asInt(), sample::arenaRules().challengesPerDay - 1);
    ASSERT_EQ(rankList(list["back"]), (std::vector<int>{last + 1}));
    EXPECT_EQ(list["back"][0]["nickname"].asString(), opponent.nickname);
    // A loss keeps the rank. The restart dressed no one twice.
    const Json::Value second = json(challenge(list["front"][0], list["front"][0]["rank"].asInt()));
    // front[0] is the highest of the three entries above. Its nickname finds the sample player
    // whose items the contest must show exactly once, so items doubled by the restart would fail
    // here.
    expectDressedAs(second, sampleNamed(list["front"][0]["nickname"].asString()));
    EXPECT_EQ(finishChallenge(second["challenge_uid"].asUInt64(), false)["challenge"]["rank"].asInt(), last);
}

// Five challenges a day; more are bought for ingots up to the day's purchases, and the
// price reply tells when purchases are closed. A new day renews them.
TEST_F(ArenaBookRoutesTest, ChallengesAreCountedAndBoughtForIngots)
{
    const uint64_t me = newPlayer("device-a", "风舟");
    const sample::ArenaRules& rules = sample::arenaRules();
    const Json::Value list = ranks();
    // Spends every daily challenge on losses against the entry just above, so ranks stay put and
    // the same front[2] remains valid each time.
    for (int i = 0; i < rules.challengesPerDay; ++i) {
        const Json::Value contest = json(challenge(list["front"][2], list["front"][2]["rank"].asInt()));
        finishChallenge(contest["challenge_uid"].asUInt64(), false);
    }
    EXPECT_EQ(ranks()["remain_times"].asInt(), 0);
    const RecordingResponder::Outcome none = challenge(list["front"][2], list["front"][2]["rank"].asInt());
    // With no challenges left, a start is refused with 403.
    EXPECT_EQ(none.statusCode, 403);

    // Ingots are set in the database, and the price reply reports them as silvers.
    sql("UPDATE accounts SET ingots = 100 WHERE id = " + std::to_string(me));
    GetBuyAvailableChallengeTimesResult price;
    run([](NetworkTaskResponder* r) { return manager()->getJWCChallengePrice(r); },
        [&](NetworkTaskResult* result) { price = dynamic_cast<GetJWCChallengePriceResult*>(result)->data; });
    EXPECT_TRUE(price.open);
    EXPECT_EQ(price.price, uint64_t(rules.purchasePrice));
    EXPECT_EQ(price.amount, rules.challengesPerPurchase);
    EXPECT_EQ(price.silvers, 100u);

    std::vector<int> statuses;
    BuyChallengeTimesResult bought;
    // Loops purchasesPerDay + 1 times so the last attempt goes past the day's purchases. The
    // expected list assumes three purchases a day, with the fourth refused with 423.
    for (int i = 0; i <= rules.purchasesPerDay; ++i) {
        const RecordingResponder::Outcome outcome =
            run([](NetworkTaskResponder* r) { return manager()->buyJWCChallengeChances(r); },
                [&](NetworkTaskResult* result) {
                    // Only a successful purchase overwrites bought, so after the loop it holds the
                    // third purchase's figures.
                    if (!result->isFailed())
                        bought = dynamic_cast<BuyJWCChallengeTicketResult*>(result)->data;
                });
        statuses.push_back(outcome.errorCode);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 423}));
    // Three purchases cost 3 * purchasePrice out of the 100 ingots, and each adds
    // challengesPerPurchase to a count that started at zero.
    EXPECT_EQ(bought.silvers, uint64_t(100 - 3 * rules.purchasePrice));
    EXPECT_EQ(bought.remain_times, 3 * rules.challengesPerPurchase);
    EXPECT_EQ(bought.purchasable_times, 0);
    run([](NetworkTaskResponder* r) { return manager()->getJWCChallengePrice(r); },
        [&](NetworkTaskResult* result) { price = dynamic_cast<GetJWCChallengePriceResult*>(result)->data; });
    EXPECT_FALSE(price.open);

    // Without the ingots the purchase is refused, on a new day too.
    clock += 86400;
    // One day later on the test clock, the daily count is back at challengesPerDay. The 10 ingots
    // set here are expected to fall short of the price, giving 403.
    sql("UPDATE accounts SET ingots = 10 WHERE id = " + std::to_string(me));
    EXPECT_EQ(ranks()["remain_times"].asInt(), rules.challengesPerDay);
    const RecordingResponder::Outcome poor = run([](NetworkTaskResponder* r) { return manager()->buyJWCChallengeChances(r); });
    EXPECT_EQ(poor.errorCode, 403);
}

// Every full ten minutes at a rank pay its points; the shop trades them for pills.
TEST_F(ArenaBookRoutesTest, PointsArePaidByRankAndTradedForPills)
{
    newPlayer("device-a", "风舟");
    const int rank = ranks()["self"]["rank"].asInt();
    // Advances the clock by ten full 600 s periods plus 599 s. The unfinished eleventh period pays
    // nothing, so exactly ten payments at the rank's salary are expected.
    clock += 600 * 10 + 599;
    const int paid = 10 * sample::arenaSalary(rank);
    EXPECT_EQ(ranks()["self"]["score"].asInt(), paid);

    const Json::Value shop =
        json(run([](NetworkTaskResponder* r) { return manager()->getShopPillsInfo(r); }));
    EXPECT_EQ(shop["score"].asInt(), paid);
    // The shop lists one package per configured offer, each with its pill amount and its price in
    // points.
    ASSERT_EQ(shop["packages"].size(), sample::pointsOffers().size());
    EXPECT_EQ(shop["packages"][0]["amount"].asInt(), sample::pointsOffers()[0].pills);
    EXPECT_EQ(shop["packages"][0]["price"]["amount"].asInt(), sample::pointsOffers()[0].price);

    const sample::PointsOffer& cheap = sample::pointsOffers()[0];
    const RecordingResponder::Outcome traded =
        run([&](NetworkTaskResponder* r) { return manager()->buyShopPills(r, cheap.pills); });
    ASSERT_EQ(traded.statusCode, 200) << traded.subDescription;
    // Points drop by the package price, and the pills show up in the player's data.
    EXPECT_EQ(json(traded)["score"].asInt(), paid - cheap.price);
    EXPECT_EQ(json(traded)["pills"].asInt(), cheap.pills);
    EXPECT_EQ(playerData().m_JJDAmount, uint64_t(cheap.pills));

    const struct {
        int amount;
        int status;
    } refusals[] = {{sample::pointsOffers()[1].pills, 403}, {7, 404}, {0, 400}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.amount);
        EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->buyShopPills(r, refusal.amount); }).statusCode,
                  refusal.status);
    }
}

// A group is activated once every member is held: a member above level 1 asks first
// (409), force spends it; the spent heroes stay among the models held before.
TEST_F(ArenaBookRoutesTest, GroupsAreActivatedWithTheirMembersSpent)
{
    const uint64_t me = newPlayer("device-a", "风舟");
    const std::string account = std::to_string(me);
    // Adds model 106 at level 1 and model 107 at level 3 beside the signed-up hero 102.
    sql("INSERT INTO heroes(account, model, level, experience, quality, quality_level) VALUES"
        " (" + account + ", 106, 1, 0, 1, 0), (" + account + ", 107, 3, 0, 1, 0)");

    // Returns two lists: the models currently held, then the models ever held.
    auto models = [this] {
        GetNPCModelOwnedRecordResult record;
        std::vector<uint64_t> holding, held;
        run([](NetworkTaskResponder* r) { return manager()->getNPCModelOwnedRecord(r); },
            [&](NetworkTaskResult* result) {
                auto* typed = dynamic_cast<GetNPCModelOwnedRecordResult*>(result);
                holding = *typed->getHoldingNPCModelList();
                held = *typed->getHeldNPCModelList();
            });
        return std::make_pair(holding, held);
    };
    auto groups = [this](GROUP_TYPE volume) {
        GetGroupInfoResult info;
        run([&](NetworkTaskResponder* r) { return manager()->getJXLTable(r, volume); },
            [&](NetworkTaskResult* result) { info = dynamic_cast<GetJXLGroupTableResult*>(result)->data; });
        return info;
    };
    // Returns only the error code of an activation; force is expected to override the level
    // warning.
    auto activate = [this](uint64_t group, bool force) {
        return run([&](NetworkTaskResponder* r) { return manager()->activateJXLGroup(r, group, force); }).errorCode;
    };

    EXPECT_EQ(models().first, (std::vector<uint64_t>{102, 106, 107}));
    // The badge's count: the second and third groups have every member held now.
    GameMessageManager* counters = GameMessageManager::sharedManager();
    // The badge counts are read only after deliverAll.
    counters->updateJXLMessage();
    deliverAll();
    EXPECT_EQ(counters->getJXLHMZLMessageCount(), 2);
    EXPECT_EQ(counters->getJXLQXGJMessageCount(), 0);
    GetGroupInfoResult han = groups(GROUP_TYPE_HAN);
    EXPECT_EQ(han.groups_count, 3);
    EXPECT_EQ(han.active_groups_count, 0);
    ASSERT_EQ(han.groups.size(), 3u);
    EXPECT_EQ(han.groups[1].name, "乡野双雄");
    EXPECT_EQ(han.groups[1].addition_type, Group::ADDITION_TYPE_LIFE);
    EXPECT_EQ(han.groups[1].model_ids, (std::vector<uint64_t>{106, 107}));
    EXPECT_EQ(groups(GROUP_TYPE_WARLORD).groups_count, 2);

    // The order matters: 409 only warns, the forced activation of group 2 then succeeds with 204,
    // and a repeat is refused with 403.
    EXPECT_EQ(activate(1, false), 403) << "members 101 and 103 are missing";
    EXPECT_EQ(activate(2, false), 409) << "member 107 is at level 3";
    EXPECT_EQ(activate(3, true), 403) << "the only 102 is in the fight order";
    EXPECT_EQ(activate(2, true), 204);
    EXPECT_EQ(activate(2, true), 403) << "once only";
    EXPECT_EQ(activate(99, true), 404);

    han = groups(GROUP_TYPE_HAN);
    EXPECT_EQ(han.active_groups_count, 1);
    EXPECT_TRUE(han.groups[1].is_active);
    // Activating group 2, whose bonus is of the life type, raises the han volume's life addition
    // to 8.
    EXPECT_EQ(han.add_life, 8);
    const auto owned = models();
    // Spending 106 and 107 removes them from the current heroes, while both stay in the ever-held
    // list.
    EXPECT_EQ(owned.first, (std::vector<uint64_t>{102}));
    EXPECT_EQ(owned.second, (std::vector<uint64_t>{102, 106, 107}));
    EXPECT_EQ(playerData().m_Heroes.size(), 1u);
    counters->updateJXLMessage();
    deliverAll();
    EXPECT_EQ(counters->getJXLHMZLMessageCount(), 0) << "the second is active, the third lost its member";
}

} // namespace
