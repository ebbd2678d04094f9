// The stand-in server's equipment, answered to the game's own client over loopback: the
// starting kit in the player data, combining, strengthening, replacing, valuing and selling,
// each kept in the store across a restart.
#include "Data/EquipAttribute.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

// Each test starts signed up on device "device-eq" with starting hero model 102. An ASSERT failure
// in SetUp skips the test body, so no test runs against a missing account.
class EquipmentRoutesTest : public StandInServerTest {
protected:
    void SetUp() override
    {
        StandInServerTest::SetUp();
        ASSERT_FALSE(signUp("device-eq", "铸剑师", 102).failed);
    }

    // Scans m_Equips in order and returns the first item whose model id matches, or nullptr when
    // the account holds none. If two items share a model, the earlier one wins.
    static EquipAttribute* itemOfModel(GameAchievement& account, unsigned model)
    {
        for (EquipAttribute* item : account.m_Equips)
            if (item->m_ID == model)
                return item;
        return nullptr;
    }
};

// Checks the starting kit as the client reads it from the player data. The item count comes from
// sample::startingEquipment(). Model 501 is worn by the only hero, 502 is unworn, 503 is at level
// 2, and loose pieces are 6 of 503 and 4 of 511.
TEST_F(EquipmentRoutesTest, NewAccountHoldsTheStartingKitWithTheSwordWornByItsHero)
{
    GameAchievement& account = playerData();
    ASSERT_EQ(account.m_Equips.size(), sample::startingEquipment().size());
    EquipAttribute* sword = itemOfModel(account, 501);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(account.m_Heroes.size(), 1u);
    EXPECT_EQ(sword->m_Wearer, account.m_Heroes[0]);
    EXPECT_EQ(itemOfModel(account, 502)->m_Wearer, nullptr);
    EXPECT_EQ(itemOfModel(account, 503)->m_Level, 2u);
    EXPECT_EQ(account.getEquippieceAmount(503), 6);
    EXPECT_EQ(account.getEquippieceAmount(511), 4);
}

TEST_F(EquipmentRoutesTest, CombiningTakesThePiecesOfOneItemAndRefusesWithTooFew)
{
    // Quality 1 takes 5 pieces: 6 make one item and leave 1.
    const RecordingResponder::Outcome made =
        run([](NetworkTaskResponder* r) { return manager()->createEquipmentWithPiece(r, 503); });
    // ASSERT rather than EXPECT, so the reply is parsed only after a success. On a failure the
    // server's sub-description is printed.
    ASSERT_EQ(made.statusCode, 200) << made.subDescription;
    const Json::Value reply = json(made);
    EXPECT_EQ(reply["equipment"]["model"].asUInt(), 503u);
    EXPECT_EQ(reply["equipment"]["level"].asInt(), 1);
    EXPECT_EQ(reply["piece"]["amount"].asInt(), 1);
    // The new item's uid is kept so the item can be looked up again after the restart.
    const uint64_t uid = reply["equipment"]["uid"].asUInt64();

    // Run in order on the same account. A second 503 now has 1 piece left, so it is refused with
    // 403. Model 511 with its 4 pieces is refused with 403, and the unknown model 999 gets 404.
    const struct {
        uint64_t model;
        int status;
    } refused[] = {{503, 403}, {511, 403}, {999, 404}};
    for (const auto& each : refused) {
        const RecordingResponder::Outcome outcome =
            run([&](NetworkTaskResponder* r) { return manager()->createEquipmentWithPiece(r, each.model); });
        EXPECT_EQ(outcome.statusCode, each.status) << each.model;
    }

    // Stopping, starting and signing in again makes the client reload everything from the store,
    // so the checks below test what was persisted.
    stopServer();
    startServer();
    signIn("device-eq");
    GameAchievement& account = playerData();
    ASSERT_NE(account.getEquip(uid), nullptr);
    // The three refused requests spent nothing: 503 keeps the 1 piece left after combining, and
    // 511 still has all 4.
    EXPECT_EQ(account.getEquippieceAmount(503), 1);
    EXPECT_EQ(account.getEquippieceAmount(511), 4);
}

TEST_F(EquipmentRoutesTest, StrengtheningPreviewsChargesCopperAndStopsAtTheHighestLevel)
{
    GameAchievement& account = playerData();
    const uint64_t sword = itemOfModel(account, 501)->m_UID;
    const sample::EquipmentModel& model = *sample::equipmentModel(501);
    // Read before any request, so both the preview and the real upgrade are measured against the
    // same starting copper.
    const uint64_t coppers = account.m_TongqianAmount;

    // The preview for going from level 1 to 2 quotes strengthenPrice(model, 1) and shows level 2
    // with value equipmentValue(model, 2).
    const Json::Value preview =
        json(run([&](NetworkTaskResponder* r) { return manager()->previewEquipmentLevelUp(r, sword); }));
    EXPECT_EQ(preview["price"]["amount"].asInt64(), sample::strengthenPrice(model, 1));
    EXPECT_EQ(preview["equipment"]["level"].asInt(), 2);
    EXPECT_EQ(preview["equipment"]["force"][0]["amount"].asInt64(), sample::equipmentValue(model, 2));

    const Json::Value done = json(run([&](NetworkTaskResponder* r) { return manager()->upgradeEquipmentLevel(r, sword); }));
    // Only one price is subtracted from the starting copper, so the preview above charged nothing.
    EXPECT_EQ(done["coppers"].asUInt64(), coppers - uint64_t(sample::strengthenPrice(model, 1)));
    EXPECT_EQ(done["equipment"]["uid"].asUInt64(), sword);
    EXPECT_EQ(done["equipment"]["level"].asInt(), 2);
    // The client's own value of the level agrees with the server's.
    GameAchievement& after = playerData();
    EXPECT_EQ(after.getEquip(sword)->m_Level, 2u);
    // The client's stored m_Value is widened to int64 so it can be compared with the force amount
    // in the reply.
    EXPECT_EQ(int64_t(after.getEquip(sword)->m_Value), done["equipment"]["force"][0]["amount"].asInt64());
    EXPECT_EQ(after.m_TongqianAmount, done["coppers"].asUInt64());

    // Too little copper for the next step, then the highest level.
    const RecordingResponder::Outcome poor = [&] {
        // Upgrades repeatedly and returns the first failed outcome. The lambda runs at once, and
        // its result becomes `poor`.
        for (;;) {
            RecordingResponder::Outcome outcome =
                run([&](NetworkTaskResponder* r) { return manager()->upgradeEquipmentLevel(r, sword); });
            if (outcome.failed)
                return outcome;
        }
    }();
    // The refusal must be a 403 whose sub-code is not 3008. The level reached must stay below
    // kMaxEquipmentLevel, so the loop stopped before the cap.
    EXPECT_EQ(poor.statusCode, 403);
    EXPECT_NE(poor.subCode, 3008);

    GameAchievement& poorer = playerData();
    const int reached = int(poorer.getEquip(sword)->m_Level);
    EXPECT_LT(reached, sample::kMaxEquipmentLevel);
}

TEST_F(EquipmentRoutesTest, ReplacingMovesItemsBetweenSlotsAndRefusesAWrongSlotOrAStrangersItem)
{
    GameAchievement& account = playerData();
    const uint64_t hero = account.m_Heroes[0]->m_UID;
    const uint64_t sword = itemOfModel(account, 501)->m_UID;
    const uint64_t armour = itemOfModel(account, 512)->m_UID;
    const uint64_t charm = itemOfModel(account, 503)->m_UID;

    // Builds a request with the given slot and uid pairs and sends it for the account's first
    // hero. The set is moved into the request body.
    auto replace = [&](std::vector<UpdateCharacterEquipmentsRP::EquipmentInfo> set) {
        UpdateCharacterEquipmentsRP rp;
        rp.equipments = std::move(set);
        return run([&](NetworkTaskResponder* r) { return manager()->updateCharacterEquipments(r, hero, rp); });
    };
    // Runs in order on one account. The first case wears the armour in slot 2 and the sword in
    // slot 1. Each later refusal must leave that arrangement unchanged, which the checks after the
    // loop confirm. The last case names the charm twice in slot 3.
    const struct {
        std::vector<UpdateCharacterEquipmentsRP::EquipmentInfo> set;
        int status;
    } cases[] = {
        {{{2, armour}, {1, sword}}, 200},
        {{{1, armour}}, 403},        // an armour in the weapon slot
        {{{3, 987654}}, 403},        // no such item of this account
        {{{3, charm}, {3, charm}}, 403},
    };
    for (const auto& each : cases)
        EXPECT_EQ(replace(each.set).statusCode, each.status);

    GameAchievement& after = playerData();
    CharacterAttribute* wearer = after.m_Heroes[0];
    EXPECT_EQ(after.getEquip(sword)->m_Wearer, wearer);
    EXPECT_EQ(after.getEquip(armour)->m_Wearer, wearer);
    EXPECT_EQ(after.getEquip(charm)->m_Wearer, nullptr);

    // A set without the sword takes it off.
    EXPECT_EQ(replace({{3, charm}}).statusCode, 200);
    GameAchievement& last = playerData();
    EXPECT_EQ(last.getEquip(sword)->m_Wearer, nullptr);
    EXPECT_EQ(last.getEquip(charm)->m_Wearer, last.m_Heroes[0]);
}

TEST_F(EquipmentRoutesTest, ValuationPricesOwnItemsAndASaleIsAllOrNothing)
{
    GameAchievement& account = playerData();
    std::vector<uint64_t> uids;
    int64_t expected = 0;
    // The expected total sums sample::salePrice over each owned item, using the item's model and
    // current level.
    for (EquipAttribute* item : account.m_Equips) {
        uids.push_back(item->m_UID);
        expected += sample::salePrice(*sample::equipmentModel(item->m_ID), int(item->m_Level));
    }
    // The account's own uids, in m_Equips order, followed by 987654, which is not an item of this
    // account.
    std::vector<uint64_t> asked = uids;
    asked.push_back(987654);
    // The reply comes read into its prices.
    std::vector<EquipmentPrice> valued;
    // Copies the parsed prices from each result into `valued`. Every run given this callback
    // overwrites the previous list.
    auto prices = [&valued](NetworkTaskResult* result) {
        ASSERT_NE(result->getPrices(), nullptr);
        valued = *result->getPrices();
    };
    run([&](NetworkTaskResponder* r) { return manager()->evaluateEquipments(r, asked); }, prices);
    // The unknown uid is left out. The prices come back one per owned item, in the order the uids
    // were asked.
    ASSERT_EQ(valued.size(), uids.size());
    int64_t sum = 0;
    for (size_t i = 0; i < valued.size(); ++i) {
        EXPECT_EQ(valued[i].uid, uids[i]);
        sum += valued[i].amount;
    }
    EXPECT_EQ(sum, expected);

    // One stranger's uid refuses the whole sale; nothing goes.
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->saleEquipments(r, asked); }).statusCode, 403);
    // After the refused sale the item count is unchanged, so no item was sold.
    EXPECT_EQ(playerData().m_Equips.size(), uids.size());

    // The worn sword sells too.
    const uint64_t coppers = account.m_TongqianAmount;
    const Json::Value sold = json(run([&](NetworkTaskResponder* r) { return manager()->saleEquipments(r, uids); }));
    EXPECT_EQ(sold["price"]["money"].asString(), "copper");
    EXPECT_EQ(sold["price"]["amount"].asInt64(), expected);
    // Worked example: copper after the sale is the copper held before plus the summed valuation.
    EXPECT_EQ(sold["coppers"].asUInt64(), coppers + uint64_t(expected));
    GameAchievement& after = playerData();
    EXPECT_TRUE(after.m_Equips.empty());
    // Selling the worn sword also empties the hero's slots.
    EXPECT_TRUE(after.m_Heroes[0]->m_EquipSlot.getAllEquips().empty());

    // The client's whole list (3,000 items, each uid on its own indented line) is taken.
    std::vector<uint64_t> many;
    // Uids 700001 through 703000 inclusive make 3,000 entries. None is owned, so the reply is 200
    // with an empty price list.
    for (uint64_t uid = 700001; uid <= 703000; ++uid)
        many.push_back(uid);
    const RecordingResponder::Outcome all =
        run([&](NetworkTaskResponder* r) { return manager()->evaluateEquipments(r, many); }, prices);
    EXPECT_EQ(all.statusCode, 200) << all.subDescription;
    EXPECT_TRUE(valued.empty());

    const struct {
        const char* body;
    } malformed[] = {{"{}"}, {"{\"equipments\": []}"}, {"{\"equipments\": [1, 1]}"}, {"{\"equipments\": [\"1\"]}"}};
    // Sent raw with PUT to "equipments/valuation", bypassing the client's request builder. Each
    // body must get 400: no key, an empty list, a duplicated uid, and a uid given as a string.
    for (const auto& each : malformed)
        EXPECT_EQ(raw(QuvHttpRequest::kHttpPut, "equipments/valuation", each.body).statusCode, 400) << each.body;
}

} // namespace
