// The stand-in server's shop, answered to the game's own client over loopback: summoning
// with its free draws and the sure purple hero, brocade bags for talvek orders or ingots,
// and the copper draw, each kept in the store across a restart.
#include "SampleGrowth.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

// Fixture whose tests each begin with a fresh account signed up on "device-shop". The helpers
// below wrap the shop calls and read their replies.
class ShopRoutesTest : public StandInServerTest {
protected:
    void SetUp() override
    {
        StandInServerTest::SetUp();
        // A fatal failure in SetUp stops googletest from running the test body, so no test runs
        // against a missing account.
        ASSERT_FALSE(signUp("device-shop", "商人", 101).failed);
    }

    Json::Value summonInfo()
    {
        // Each call sends a fresh info request, so countdowns and prices reflect the clock and the
        // draws made so far.
        return json(run([](NetworkTaskResponder* r) { return manager()->getPointCharacterInfo(r); }));
    }
    // The info reply's entry of a draw kind.
    Json::Value category(const char* name)
    {
        const Json::Value info = summonInfo();
        for (const Json::Value& entry : info["categories"])
            if (entry["category"].asString() == name)
                return entry;
        // A missing kind yields a null value, whose fields read as null or zero and fail the
        // checks without throwing.
        return Json::Value();
    }
    RecordingResponder::Outcome draw(int kind)
    {
        return run([&](NetworkTaskResponder* r) { return manager()->pointCharacter(r, kind); });
    }
    RecordingResponder::Outcome openBag(int type)
    {
        return run([&](NetworkTaskResponder* r) { return manager()->openJinnang(r, type); });
    }
    // The copper draw's terms after the task (its result is typed).
    GetShopCoppersInfoResult copperTerms(bool drawing, int* status = nullptr)
    {
        // Left as default-built unless the result callback receives a typed result, so a refused
        // call returns empty terms.
        GetShopCoppersInfoResult terms;
        const RecordingResponder::Outcome outcome = run(
            [&](NetworkTaskResponder* r) { return drawing ? manager()->postZhaocai(r) : manager()->getZhaocaiInfo(r); },
            [&](NetworkTaskResult* result) {
                // The same result class serves both the info call and the draw call; any other
                // result type leaves the terms as they were.
                if (const GetZhaocaiInfoResult* typed = dynamic_cast<GetZhaocaiInfoResult*>(result))
                    terms = typed->data;
            });
        // Callers pass a pointer only when they check the error code, as the 423 refusal test
        // does.
        if (status)
            *status = outcome.errorCode;
        return terms;
    }
    // Unknown models count as quality 0, so a bad model fails the quality checks instead of
    // dereferencing null.
    static int quality(unsigned model) { return sample::unitModel(model) ? sample::unitModel(model)->quality : 0; }
};

TEST_F(ShopRoutesTest, SummoningOffersFreeDrawsOnATimerAndChargesOtherwise)
{
    // A countdown of 0 means the free hu draw is ready now, while yong shows no countdown at all.
    const Json::Value hu = category("hu");
    EXPECT_EQ(hu["countdown"].asInt64(), 0);
    EXPECT_EQ(hu["price"]["money"].asString(), "gold");
    EXPECT_EQ(hu["price"]["amount"].asInt64(), 20);
    EXPECT_TRUE(category("yong")["countdown"].isNull());
    EXPECT_EQ(category("yong")["price"]["money"].asString(), "friend");
    EXPECT_EQ(category("shen1")["times"].asInt(), 10);
    EXPECT_EQ(category("shen10")["price"]["amount"].asInt64(), 270);

    // The first hu draw is free, the wait starts; the next ones cost 20 of the 50 ingots.
    const RecordingResponder::Outcome free = draw(2);
    ASSERT_EQ(free.statusCode, 200) << free.subDescription;
    Json::Value reply = json(free);
    // The free draw leaves the starting 50 ingots untouched.
    EXPECT_EQ(reply["golds"].asInt64(), 50);
    ASSERT_EQ(reply["characters"].size(), 1u);
    const Json::Value hero = reply["characters"][0];
    // Seed 7 names the hero.
    EXPECT_EQ(hero["model"].asUInt(), 101u);
    EXPECT_LE(quality(hero["model"].asUInt()), 3);
    // A freshly drawn hero carries its model's base attack.
    EXPECT_EQ(hero["attack"].asInt(), sample::unitBaseValues(*sample::unitModel(hero["model"].asUInt())).attack);
    // Four hours remain right after the free draw, and one hour later three remain.
    EXPECT_EQ(category("hu")["countdown"].asInt64(), 4 * 3600);
    clock += 3600;
    EXPECT_EQ(category("hu")["countdown"].asInt64(), 3 * 3600);
    EXPECT_EQ(json(draw(2))["golds"].asInt64(), 30);
    // 50 - 20 = 30, then 30 - 20 = 10; the next draw needs 20 and is refused.
    EXPECT_EQ(json(draw(2))["golds"].asInt64(), 10);
    const RecordingResponder::Outcome refused = draw(2);
    EXPECT_EQ(refused.statusCode, 403);
    EXPECT_EQ(refused.subDescription, "元宝不足");
    // Kind 1 spends friend points, which this account lacks.
    EXPECT_EQ(draw(1).subDescription, "友情点不足");
    // The wait ends and the draw is free again.
    clock += 3 * 3600;
    // One hour plus three hours completes the four-hour wait, so this draw is free and the balance
    // stays 10.
    EXPECT_EQ(draw(2).statusCode, 200);

    // The four drawn heroes stay with the account, beside the first one.
    stopServer();
    startServer();
    signIn("device-shop");
    GameAchievement& account = playerData();
    // The starting hero plus four draws (free, paid, paid, free) gives five, read back from the
    // store after the restart.
    EXPECT_EQ(account.m_Heroes.size(), 5u);
    EXPECT_NE(account.getHero(hero["uid"].asUInt64()), nullptr);
    // 50 - 20 - 20 = 10 ingots survive the restart.
    EXPECT_EQ(account.m_YuanbaoAmount, 10u);
}

TEST_F(ShopRoutesTest, TheTopTierRunEndsWithAPurpleHeroAndStartsAgain)
{
    int purples = 0;
    // The run length starts at the value the info reply reports, 10.
    int left = category("shen1")["times"].asInt();
    // Twelve draws are more than one run of 10, so the counter must reset at least once.
    for (int drawn = 0; drawn < 12; ++drawn) {
        SCOPED_TRACE(drawn);
        // Each free top-tier draw comes back after two days.
        const RecordingResponder::Outcome outcome = draw(3);
        ASSERT_EQ(outcome.statusCode, 200) << outcome.subDescription;
        const Json::Value characters = json(outcome)["characters"];
        ASSERT_EQ(characters.size(), 1u);
        const int got = quality(characters[0]["model"].asUInt());
        EXPECT_GE(got, 3);
        if (left == 1) {
            // The last draw of a run is forced to purple (quality 4).
            EXPECT_EQ(got, 4);
        }
        purples += got == 4;
        const int now = category("shen1")["times"].asInt();
        // Any purple, even an early one, resets the run to 10; otherwise the count drops by one.
        EXPECT_EQ(now, got == 4 ? 10 : left - 1);
        left = now;
        EXPECT_EQ(category("shen1")["countdown"].asInt64(), 48 * 3600);
        // Advancing exactly the 48-hour countdown makes the next single draw free again.
        clock += 48 * 3600;
    }
    EXPECT_GE(purples, 1);
}

TEST_F(ShopRoutesTest, TenTopTierDrawsHoldAPurpleHero)
{
    // The ten-draw costs 270, more than the starting 50 ingots.
    EXPECT_EQ(draw(4).subDescription, "元宝不足");
    ASSERT_FALSE(run([](NetworkTaskResponder* r) { return manager()->exchangeGift(r, "WELCOME2026"); }).failed);
    const RecordingResponder::Outcome outcome = draw(4);
    ASSERT_EQ(outcome.statusCode, 200) << outcome.subDescription;
    const Json::Value reply = json(outcome);
    // The gift code brings the balance to 300, and the ten-draw leaves 30.
    EXPECT_EQ(reply["golds"].asInt64(), 300 - 270);
    ASSERT_EQ(reply["characters"].size(), 10u);
    int purples = 0;
    for (const Json::Value& hero : reply["characters"]) {
        EXPECT_GE(quality(hero["model"].asUInt()), 3);
        purples += quality(hero["model"].asUInt()) == 4;
    }
    EXPECT_GE(purples, 1);
    // The run of single draws is its own.
    EXPECT_EQ(category("shen1")["times"].asInt(), 10);
}

TEST_F(ShopRoutesTest, BagsCostTalvekOrdersOrIngotsAndTheirRewardsAreKept)
{
    const Json::Value prices =
        json(run([](NetworkTaskResponder* r) { return manager()->getJinnangInfo(r); }))["boxs"];
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0]["type"].asString(), "normal");
    EXPECT_EQ(prices[0]["price"]["money"].asString(), "talvek");
    EXPECT_EQ(prices[1]["price"]["money"].asString(), "gold");
    // Five starting orders allow five normal bags, and a sixth is refused.
    EXPECT_EQ(playerData().m_TalvekMiling, 5u);

    const size_t itemsBefore = playerData().m_Equips.size();
    size_t itemsGained = 0;
    // Running totals that the reply's numbers must match after each bag; copper starts at the
    // reply's base of 1000.
    int64_t coppers = 1000, pills = 0;
    for (int bag = 0; bag < 5; ++bag) {
        SCOPED_TRACE(bag);
        const RecordingResponder::Outcome outcome = openBag(2);
        ASSERT_EQ(outcome.statusCode, 200) << outcome.subDescription;
        const Json::Value reply = json(outcome);
        // Each normal bag spends one order: 4, 3, 2, 1, 0.
        EXPECT_EQ(reply["numbers"]["talvek"].asInt64(), 4 - bag);
        const Json::Value& box = reply["box"];
        const std::string type = box["type"].asString();
        if (type == "copper")
            coppers += box["coppers"].asInt64();
        else if (type == "pill")
            pills += box["pills"].asInt64();
        else if (type == "equipment")
            itemsGained += box["equipments"].size();
        else {
            // A piece reward changes none of the tracked totals.
            EXPECT_EQ(type, "piece");
        }
        EXPECT_EQ(reply["numbers"]["coppers"].asInt64(), coppers);
        EXPECT_EQ(reply["numbers"]["pills"].asInt64(), pills);
    }
    const RecordingResponder::Outcome none = openBag(2);
    EXPECT_EQ(none.statusCode, 403);
    EXPECT_EQ(none.subDescription, "Talvek密令不足");
    // The advanced bag takes 50 of the 50 ingots, once.
    EXPECT_EQ(json(openBag(3))["numbers"]["golds"].asInt64(), 0);
    EXPECT_EQ(openBag(3).subDescription, "元宝不足");

    stopServer();
    startServer();
    signIn("device-shop");
    GameAchievement& account = playerData();
    EXPECT_EQ(account.m_TalvekMiling, 0u);
    // Only a lower bound is checked: equipment won from bags must still be stored after the
    // restart.
    EXPECT_GE(account.m_Equips.size(), itemsBefore + itemsGained);
}

TEST_F(ShopRoutesTest, TheCopperDrawTurnsIngotsIntoCopperFiveTimesADay)
{
    ASSERT_FALSE(run([](NetworkTaskResponder* r) { return manager()->exchangeGift(r, "WELCOME2026"); }).failed);
    GetShopCoppersInfoResult terms = copperTerms(false);
    // After the gift, silvers reports the ingot balance of 300.
    EXPECT_EQ(terms.silvers, 300u);
    EXPECT_EQ(terms.coppers, 3000u);
    EXPECT_EQ(terms.price, 10u);
    EXPECT_EQ(terms.amount, 2000u);
    EXPECT_EQ(terms.times, 5);
    uint64_t ingots = 300, coppers = 3000;
    for (int done = 0; done < 5; ++done) {
        SCOPED_TRACE(done);
        // The price rises by 10 per draw and the yield by 500. Five draws cost 10+20+30+40+50 =
        // 150, leaving 150 ingots, and add 2000+2500+3000+3500+4000, taking copper from 3000 to
        // 18000.
        ingots -= 10 + 10 * done;
        coppers += 2000 + 500 * done;
        terms = copperTerms(true);
        EXPECT_EQ(terms.silvers, ingots);
        EXPECT_EQ(terms.coppers, coppers);
        EXPECT_EQ(terms.times, 4 - done);
    }
    int status = 0;
    copperTerms(true, &status);
    // A sixth draw on the same day is refused with status 423.
    EXPECT_EQ(status, 423);
    // A new day brings the draws back; the account keeps the copper.
    clock += 86400;
    stopServer();
    startServer();
    signIn("device-shop");
    // A day later, and after a restart, five draws are offered again while the 18000 copper is
    // kept.
    EXPECT_EQ(copperTerms(false).times, 5);
    EXPECT_EQ(playerData().m_TongqianAmount, coppers);
}

TEST_F(ShopRoutesTest, MalformedShopRequestsAreRefused)
{
    const struct {
        const char* path;
        const char* body;
    } cases[] = {{"shop/characters", R"({"category": "shen99"})"},
                 {"shop/characters", R"({"category": 3})"},
                 {"shop/boxs", R"({"type": "golden"})"},
                 {"shop/boxs", "[]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Raw posts bypass the client's own encoding: an unknown kind, a numeric kind, an unknown
        // bag type and a non-object body all get 400.
        EXPECT_EQ(raw(QuvHttpRequest::kHttpPost, c.path, c.body).statusCode, 400);
    }
}

} // namespace
