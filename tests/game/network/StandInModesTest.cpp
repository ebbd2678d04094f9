// The stand-in server's daily modes, answered to the game's own client over loopback: the
// ladder's day from its state through levels started with bonuses and finished to the
// day's ranking; the invasion's and the hunt's runs of the day with their waves, treasure
// and prizes; each kept across a restart.
#include "Data/ItemLoots.h"
#include "Network/APIDataRecords.h"
#include "SampleModes.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

class StandInModesTest : public StandInServerTest {
protected:
    // A new player of the sample game, signed in.
    void newPlayer(const std::string& device, const std::string& nickname)
    {
        const RecordingResponder::Outcome created = signUp(device, nickname, 101);
        ASSERT_FALSE(created.failed) << created.subDescription;
    }

    Json::Value ladder() { return json(run([](NetworkTaskResponder* r) { return manager()->getGuoGuanState(r); })); }

    RecordingResponder::Outcome startLadder(int attack, int defence)
    {
        OpenNewGuoGuanActivityRP rp;
        rp.attack = attack;
        rp.defense = defence;
        return run([&](NetworkTaskResponder* r) { return manager()->openNewGuoGuanActivity(r, rp); });
    }

    RecordingResponder::Outcome finishLadder(uint64_t battle, bool pass)
    {
        FinishGuoGuanActivityRP rp;
        rp.pass = pass;
        rp.seconds = 30;
        return run([&](NetworkTaskResponder* r) { return manager()->finishGuoGuanActivity(r, battle, rp); });
    }

    // A level started without bonuses and finished.
    Json::Value playLevel(bool pass)
    {
        const RecordingResponder::Outcome started = startLadder(0, 0);
        EXPECT_FALSE(started.failed) << started.subDescription;
        return json(finishLadder(json(started)["uid"].asUInt64(), pass));
    }

    Json::Value tops(DAY day)
    {
        return json(run([&](NetworkTaskResponder* r) { return manager()->getGuoGuanTops(r, day); }));
    }
};

// A ladder day: bonuses are paid from ladder points when the start is accepted and refused
// when the points do not reach their price; a passed level brings its points, copper and,
// every fifth, a talvek order; a lost one takes a try, and none is left after three. The
// day's ranking orders the players by levels passed; yesterday's is empty until the day
// turns, when it is the day before's.
TEST_F(StandInModesTest, LadderDayFromBonusesToRanking)
{
    const sample::LadderSettings& settings = sample::ladder();
    newPlayer("device-two", "Second");
    EXPECT_FALSE(playLevel(true).isNull());
    newPlayer("device-one", "First");

    Json::Value state = ladder();
    EXPECT_EQ(state["tokens"].asInt(), settings.dailyTries);
    EXPECT_EQ(state["stage"].asInt(), 0);
    EXPECT_EQ(state["score"].asInt64(), 0);
    EXPECT_TRUE(state["rank"].isNull()) << "not ranked before a level is passed";

    const RecordingResponder::Outcome poor = startLadder(20, 0);
    EXPECT_EQ(poor.statusCode, 403);
    EXPECT_EQ(poor.subCode, 4071);
    const struct {
        int attack, defence;
    } bad[] = {{30, 0}, {0, -20}, {0, 200}};
    for (const auto& c : bad)
        EXPECT_EQ(startLadder(c.attack, c.defence).statusCode, 400) << c.attack << "/" << c.defence;

    int64_t orders = -1;  // the account's talvek orders, as the first level left them
    for (int level = 1; level <= settings.talvekEvery; ++level) {
        const Json::Value passed = playLevel(true);
        EXPECT_EQ(passed["guoguan"]["stage"].asInt(), level);
        EXPECT_EQ(passed["awards"]["score"].asInt(), settings.pointsPerLevel);
        EXPECT_EQ(passed["awards"]["coppers"].asInt(), settings.copperPerLevel);
        EXPECT_EQ(passed["awards"]["talvek"].asInt(), level == settings.talvekEvery ? 1 : 0);
        if (orders < 0)
            orders = passed["numbers"]["talvek"].asInt64();
        EXPECT_EQ(passed["numbers"]["talvek"].asInt64(), orders + (level == settings.talvekEvery ? 1 : 0));
    }
    const int64_t points = int64_t(settings.talvekEvery) * settings.pointsPerLevel;
    EXPECT_EQ(ladder()["score"].asInt64(), points);
    EXPECT_EQ(ladder()["rank"].asInt64(), 1);

    // 20 % attack and 20 % defence: paid, the level's own reply tells the points left.
    const RecordingResponder::Outcome bought = startLadder(20, 20);
    ASSERT_FALSE(bought.failed) << bought.subDescription;
    EXPECT_EQ(json(bought)["score"].asInt64(), points - 2 * settings.lowPrice);
    const uint64_t battle = json(bought)["uid"].asUInt64();
    const Json::Value lost = json(finishLadder(battle, false));
    EXPECT_EQ(lost["guoguan"]["tokens"].asInt(), settings.dailyTries - 1);
    EXPECT_EQ(lost["guoguan"]["score"].asInt64(), points - 2 * settings.lowPrice);
    EXPECT_EQ(finishLadder(battle, true).statusCode, 409) << "a level is finished once";
    playLevel(false);
    playLevel(false);
    EXPECT_EQ(ladder()["tokens"].asInt(), 0);
    const RecordingResponder::Outcome noTries = startLadder(0, 0);
    EXPECT_EQ(noTries.statusCode, 403);
    EXPECT_EQ(noTries.subCode, 4070);

    Json::Value today = tops(DAY_TODAY);
    ASSERT_EQ(today["top"].size(), 2u);
    EXPECT_EQ(today["top"][0]["nickname"].asString(), "First");
    EXPECT_EQ(today["top"][0]["guoguan"]["stage"].asInt(), settings.talvekEvery);
    EXPECT_EQ(today["top"][0]["guoguan"]["rank"].asInt(), 1);
    EXPECT_EQ(today["top"][0]["character_model_id"].asInt(), 101);
    EXPECT_GT(today["top"][0]["force"].asInt64(), 0);
    EXPECT_EQ(today["top"][1]["nickname"].asString(), "Second");
    EXPECT_EQ(today["top"][1]["guoguan"]["rank"].asInt(), 2);
    EXPECT_EQ(tops(DAY_YESTERDAY)["top"].size(), 0u);

    // The next day, after a restart: fresh tries and levels, the points kept, yesterday's
    // ranking the day before's.
    stopServer();
    clock += 86400;
    startServer();
    signIn("device-one");
    state = ladder();
    EXPECT_EQ(state["tokens"].asInt(), settings.dailyTries);
    EXPECT_EQ(state["stage"].asInt(), 0);
    EXPECT_EQ(state["score"].asInt64(), points - 2 * settings.lowPrice);
    EXPECT_EQ(tops(DAY_TODAY)["top"].size(), 0u);
    EXPECT_EQ(tops(DAY_YESTERDAY)["top"].size(), 2u);
}

// The invasion's runs of the day: stamina and runs in the state, the first waves in lanes,
// further waves up to the run's limit, the finish paid in treasure for the waves the
// server sent, less the squads that reached the home; a fourth run is refused, and so is
// another account's battle.
TEST_F(StandInModesTest, InvasionRunsOfTheDay)
{
    const sample::InvasionSettings& settings = sample::invasion();
    newPlayer("device-one", "First");
    const int64_t copperBefore = playerData().m_TongqianAmount;
    Json::Value state = json(run([](NetworkTaskResponder* r) { return manager()->getNanmanStateToday(r); }));
    EXPECT_EQ(state["powers"].asInt(), settings.stamina);
    EXPECT_EQ(state["times"]["finish"].asInt(), 0);
    EXPECT_EQ(state["times"]["total"].asInt(), settings.dailyRuns);

    const RecordingResponder::Outcome opened = run([](NetworkTaskResponder* r) { return manager()->openNewNanmanActivity(r); });
    ASSERT_FALSE(opened.failed) << opened.subDescription;
    const Json::Value first = json(opened);
    const uint64_t battle = first["uid"].asUInt64();
    ASSERT_EQ(first["waves"].size(), unsigned(settings.firstWaves));
    ASSERT_EQ(first["waves"][0].size(), unsigned(settings.lanes));
    EXPECT_EQ(first["waves"][0][0][0].asString(), "normal");
    EXPECT_EQ(first["waves"][2][settings.lanes / 2][0].asString(), "hard");
    int sent = settings.firstWaves;
    for (int ask = 0; ask < 20; ++ask) {
        const Json::Value more = json(run([&](NetworkTaskResponder* r) { return manager()->requestMoreNanmanNpcs(r, battle); }));
        sent += int(more["waves"].size());
    }
    EXPECT_EQ(sent, settings.maxWaves) << "no more waves than a run may have";

    FinishNanmanActivityRP rp;
    rp.count = 100;  // more than the server sent: taken as what it sent
    rp.npcs.resize(3);
    const Json::Value finished =
        json(run([&](NetworkTaskResponder* r) { return manager()->finishNanmanActivity(r, battle, rp); }));
    const int64_t mines = 2 * int64_t(settings.maxWaves) - 3;
    EXPECT_EQ(finished["mines"].asInt64(), mines);
    EXPECT_EQ(finished["coppers"].asInt64(), copperBefore + mines * settings.treasurePrice);
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->finishNanmanActivity(r, battle, rp); }).statusCode, 409);

    for (int more = 1; more < settings.dailyRuns; ++more)
        EXPECT_FALSE(run([](NetworkTaskResponder* r) { return manager()->openNewNanmanActivity(r); }).failed);
    const RecordingResponder::Outcome spent = run([](NetworkTaskResponder* r) { return manager()->openNewNanmanActivity(r); });
    EXPECT_EQ(spent.statusCode, 423);
    state = json(run([](NetworkTaskResponder* r) { return manager()->getNanmanStateToday(r); }));
    EXPECT_EQ(state["times"]["finish"].asInt(), settings.dailyRuns);

    newPlayer("device-two", "Second");
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->requestMoreNanmanNpcs(r, battle); }).statusCode, 404);
}

// The hunt: a run names the heroes its animals carry; the finish gives only those the run
// carried, each once, whatever else the client claims; without stamina a run is refused.
TEST_F(StandInModesTest, HuntGivesOnlyThePrizesItsRunCarried)
{
    const sample::HuntSettings& settings = sample::hunt();
    newPlayer("device-one", "First");
    const size_t heroesBefore = playerData().m_Heroes.size();
    const RecordingResponder::Outcome opened = run([](NetworkTaskResponder* r) { return manager()->openNewXutianActivity(r); });
    ASSERT_FALSE(opened.failed) << opened.subDescription;
    const Json::Value hunt = json(opened);
    ASSERT_EQ(hunt["loots"].size(), settings.prizes.size());
    EXPECT_EQ(hunt["loots"][0][0].asInt(), settings.prizes[0].animal);
    EXPECT_EQ(hunt["loots"][0][2].asString(), "npc");
    EXPECT_EQ(hunt["loots"][0][3].asUInt(), settings.prizes[0].model);

    ItemLoots loots;
    const struct {
        int group;
        uint64_t id;
    } claimed[] = {{settings.prizes[0].animal, settings.prizes[0].model},
                   {settings.prizes[0].animal, settings.prizes[0].model},
                   {99, 107},
                   {settings.prizes[1].animal, 999}};
    for (const auto& c : claimed) {
        ItemLoot loot;
        loot.group = c.group;
        loot.index = 1;
        loot.type = 1;
        loot.id = c.id;
        loots.obtainedLoots.push_back(loot);
    }
    const uint64_t battle = hunt["uid"].asUInt64();
    const Json::Value finished =
        json(run([&](NetworkTaskResponder* r) { return manager()->finishXutianActivity(r, battle, loots); }));
    ASSERT_EQ(finished["awards"]["characters"].size(), 1u);
    EXPECT_EQ(finished["awards"]["characters"][0]["model"].asUInt(), settings.prizes[0].model);
    EXPECT_EQ(playerData().m_Heroes.size(), heroesBefore + 1);

    Json::Value state = json(run([](NetworkTaskResponder* r) { return manager()->getXutianStateToday(r); }));
    EXPECT_EQ(state["times"]["finish"].asInt(), 1);
    EXPECT_EQ(state["powers"].asInt(), settings.stamina);
    // Stamina spent down to less than a run's.
    for (int run = 1; run < settings.dailyRuns; ++run)
        EXPECT_FALSE(this->run([](NetworkTaskResponder* r) { return manager()->openNewXutianActivity(r); }).failed);
    EXPECT_EQ(this->run([](NetworkTaskResponder* r) { return manager()->openNewXutianActivity(r); }).statusCode, 423);
}

} // namespace
