// The stand-in server's hero growth, answered to the game's own client over loopback:
// the one-key choice and the previews, feeding heroes, evolving and dismantling, each kept
// in the store across a restart, and the refusals the client tells apart.
#include "AccountStore.h"
#include "Data/ObjParseEngine.h"
#include "Data/GameConfig.h"
#include "SampleData.h"
#include "SampleGrowth.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

// Each test signs up on "device-growth" with hero model 102. The account uid from the reply goes
// into `player` for seed(), and the only hero's uid goes into `leader`.
class HeroGrowthRoutesTest : public StandInServerTest {
protected:
    void SetUp() override
    {
        StandInServerTest::SetUp();
        const RecordingResponder::Outcome created = signUp("device-growth", "养成者", 102);
        ASSERT_FALSE(created.failed) << created.subDescription;
        player = json(created)["uid"].asUInt64();
        GameAchievement& account = playerData();
        ASSERT_EQ(account.m_Heroes.size(), 1u);
        leader = account.m_Heroes[0]->m_UID;
    }

    // Changes the stored account between requests, as another part of the game would.
    void seed(const std::function<void(standin::AccountStore&, standin::Account&)>& change)
    {
        // Opens a separate AccountStore on the fixture's database and loads the account by
        // `player`. The callback then changes the account or adds heroes through the same store,
        // and the account is written back with updateAccount. The client sees the result only on
        // its next playerData() fetch.
        standin::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.open(database, error)) << error;
        std::optional<standin::Account> account = store.accountById(player);
        ASSERT_TRUE(account.has_value());
        change(store, *account);
        store.updateAccount(*account);
    }

    // At the model's quality unless one is given.
    uint64_t addStoredHero(standin::AccountStore& store, unsigned model, int level = 1, int rating = 0,
                           int64_t experience = 0, int quality = 0)
    {
        // Rating goes into qualityLevel. A quality of 0 falls back to the unit model's quality, so
        // addStoredHero(store, 105, 1, 0, 0, 4) stores model 105 at quality 4. Returns the uid the
        // store assigns.
        standin::Hero hero;
        hero.model = model;
        hero.level = level;
        hero.qualityLevel = rating;
        hero.experience = experience;
        hero.quality = quality ? quality : sample::unitModel(model)->quality;
        return store.addHero(player, hero);
    }

    // Uids in m_Heroes order, taken from a fresh player-data fetch.
    std::vector<uint64_t> heroUids()
    {
        std::vector<uint64_t> uids;
        for (CharacterAttribute* hero : playerData().m_Heroes)
            uids.push_back(hero->m_UID);
        return uids;
    }

    // What a new account's first hero wears.
    static std::vector<sample::WornItem> startingSword()
    {
        // Collects each starting item marked worn, with its model and level, in the form
        // sample::heroShownValues takes.
        std::vector<sample::WornItem> worn;
        for (const sample::StartingItem& item : sample::startingEquipment())
            if (item.worn)
                worn.push_back(sample::WornItem{sample::equipmentModel(item.model), item.level});
        return worn;
    }

    uint64_t player = 0;
    uint64_t leader = 0;
};

// Feeding: the one-key choice lists the materials below purple, weakest first; the preview
// and the upgrade agree; the materials go and the hero keeps its level after a restart.
TEST_F(HeroGrowthRoutesTest, FeedingHeroesPreviewsChargesAndKeepsTheNewLevel)
{
    // Blue is stored first, yet the choice must list white, green, blue in that order. The
    // quality-4 hero and the level-2 hero must be left out, as must the leader itself.
    uint64_t white = 0, green = 0, blue = 0, purple = 0, levelTwo = 0;
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.coppers = 1000;
        blue = addStoredHero(store, 104);
        white = addStoredHero(store, 106);
        green = addStoredHero(store, 101);
        purple = addStoredHero(store, 105, 1, 0, 0, 4);
        levelTwo = addStoredHero(store, 106, 2);
    });
    const Json::Value choice =
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroUpgradeFullStuffs(r, leader); }));
    std::vector<uint64_t> chosen;
    for (const Json::Value& uid : choice["stuffs"]["characters"])
        chosen.push_back(uid.asUInt64());
    EXPECT_EQ(chosen, (std::vector<uint64_t>{white, green, blue}));

    const Json::Value full =
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroUpgradeFullPreview(r, leader); }));
    // The full preview's experience is the sum of heroLevelExperience for every level from 1 up
    // to, but not including, kHeroLevelCap.
    int64_t toCap = 0;
    for (int level = 1; level < sample::kHeroLevelCap; ++level)
        toCap += sample::heroLevelExperience(level);
    EXPECT_EQ(full["exp"]["full"].asInt64(), toCap);

    std::vector<uint64_t> materials = {white, green, blue};
    const Json::Value preview =
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroUpgradePreview(r, leader, materials); }));
    const int gained = sample::materialExperience(1) + sample::materialExperience(2) + sample::materialExperience(3);
    // Copper is kCopperPerMaterial for each of the three materials.
    EXPECT_EQ(preview["price"]["amount"].asInt(), 3 * sample::kCopperPerMaterial);
    EXPECT_EQ(preview["exp"]["count"].asInt(), gained);
    EXPECT_FALSE(preview["exp"]["waste"].asBool());
    EXPECT_FALSE(preview["purple"]["contain"].asBool());
    // 150 experience: level 1 needs 30, level 2 needs 84, so level 3 with 36.
    EXPECT_EQ(preview["character"]["level"].asInt(), 3);
    EXPECT_EQ(preview["character"]["exp"].asInt(), gained - 30 - 84);
    // The values the hero's panel will show, the starting sword it wears included.
    const sample::UnitValues values = sample::heroShownValues(*sample::unitModel(102), 3, 0, startingSword());
    EXPECT_EQ(preview["character"]["attack"].asInt(), values.attack);

    // A preview with only the quality-4 hero as material sets purple.contain. Because it is only a
    // preview, that hero is still available afterwards.
    std::vector<uint64_t> withPurple = {purple};
    EXPECT_TRUE(json(run([&](NetworkTaskResponder* r) { return manager()->getHeroUpgradePreview(r, leader, withPurple); }))
                    ["purple"]["contain"].asBool());

    const Json::Value upgraded =
        json(run([&](NetworkTaskResponder* r) { return manager()->upgradeHero(r, leader, materials); }));
    // Worked example: 1000 copper minus three materials at kCopperPerMaterial each.
    EXPECT_EQ(upgraded["coppers"].asInt64(), 1000 - 3 * sample::kCopperPerMaterial);
    EXPECT_EQ(upgraded["character"]["level"].asInt(), 3);
    EXPECT_GT(upgraded["force"].asInt64(), 0);

    // Restart and sign in again, so the level, experience and copper below are read back from the
    // store.
    stopServer();
    startServer();
    signIn("device-growth");
    GameAchievement& account = playerData();
    ASSERT_NE(account.getHero(leader), nullptr);
    EXPECT_EQ(account.getHero(leader)->m_Level, 3u);
    EXPECT_EQ(account.getHero(leader)->m_Exp, unsigned(gained - 30 - 84));
    EXPECT_EQ(account.m_TongqianAmount, uint64_t(1000 - 3 * sample::kCopperPerMaterial));
    // The fed materials are gone. The level-2 hero was never fed, so it stays.
    for (uint64_t uid : materials)
        EXPECT_EQ(account.getHero(uid), nullptr);
    EXPECT_NE(account.getHero(levelTwo), nullptr);
}

TEST_F(HeroGrowthRoutesTest, FeedingRefusesWhatMayNotBeFedAndTooLittleCopper)
{
    uint64_t material = 0, levelTwo = 0;
    // 50 copper is less than one material's price, which the final case relies on to get 4081.
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.coppers = 50;
        material = addStoredHero(store, 106);
        levelTwo = addStoredHero(store, 106, 2);
    });
    // Raw requests let the bodies and paths be malformed in ways the client's own calls would not
    // produce.
    constexpr int PUT = QuvHttpRequest::kHttpPut;
    const std::string level = "characters/" + std::to_string(leader) + "/level";
    const struct {
        const char* what;
        std::function<RecordingResponder::Outcome()> send;
        int status, subCode;
    } cases[] = {
        {"the hero itself", [&] { return raw(PUT, level, "{\"characters\": [" + std::to_string(leader) + "]}"); }, 403, 4080},
        {"above level 1", [&] { return raw(PUT, level + "/preview", "{\"characters\": [" + std::to_string(levelTwo) + "]}"); }, 403, 4080},
        {"someone else's", [&] { return raw(PUT, level, "{\"characters\": [1]}"); }, 403, 4080},
        {"listed twice", [&] { return raw(PUT, level, "{\"characters\": [" + std::to_string(material) + ", " + std::to_string(material) + "]}"); }, 400, 4001},
        {"none", [&] { return raw(PUT, level, R"({"characters": []})"); }, 400, 4001},
        {"a hero not owned", [&] { return raw(PUT, "characters/77/level", "{\"characters\": [" + std::to_string(material) + "]}"); }, 403, 4050},
        {"uid as text", [&] { return raw(PUT, "characters/x1/level/full/preview"); }, 405, 4005},
        {"too little copper", [&] { return raw(PUT, level, "{\"characters\": [" + std::to_string(material) + "]}"); }, 403, 4081},
    };
    // The cases run in order against the same state. Only the last one names a valid material, so
    // every earlier refusal is checked before the copper shortfall.
    for (const auto& c : cases) {
        const RecordingResponder::Outcome outcome = c.send();
        EXPECT_EQ(outcome.statusCode, c.status) << c.what;
        EXPECT_EQ(outcome.subCode, c.subCode) << c.what << ": " << outcome.subDescription;
    }
    // No case spent the material or raised the leader above level 1.
    EXPECT_NE(playerData().getHero(material), nullptr);
    EXPECT_EQ(playerData().getHero(leader)->m_Level, 1u);
}

// Evolving: the preview names the step's needs against the holdings; the evolution takes
// copper, pills and the weakest cards of the model and keeps the new step.
TEST_F(HeroGrowthRoutesTest, EvolvingTakesPillsCardsAndCopperStepByStep)
{
    uint64_t cardWeak = 0, cardStrong = 0;
    // Six pills and two spare cards of the leader's own model 102. The level-5 card is stored
    // before the level-1 card.
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.coppers = 10000;
        account.pills = 6;
        cardStrong = addStoredHero(store, 102, 5);
        cardWeak = addStoredHero(store, 102, 1);
    });
    const sample::EvolveStep& first = sample::evolveSteps()[0];
    const sample::EvolveStep& second = sample::evolveSteps()[1];
    const Json::Value preview =
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroEvolvePreview(r, leader); }));
    EXPECT_EQ(preview["price"]["amount"].asInt(), first.copper);
    EXPECT_EQ(preview["stuffs"]["pills"]["holding"].asInt(), 6);
    EXPECT_EQ(preview["stuffs"]["pills"]["require"].asInt(), first.pills);
    // Holding counts the two stored 102 cards; the leader itself is not counted.
    EXPECT_EQ(preview["stuffs"]["characters"]["holding"].asInt(), 2);
    EXPECT_EQ(preview["stuffs"]["characters"]["require"].asInt(), first.cards);
    // The preview shows the rating the hero will have after this step: 1, up from the starting 0.
    EXPECT_EQ(preview["character"]["rating"].asInt(), 1);
    EXPECT_EQ(preview["character"]["attack"].asInt(),
              sample::heroShownValues(*sample::unitModel(102), 1, 1, startingSword()).attack);

    const Json::Value once = json(run([&](NetworkTaskResponder* r) { return manager()->evolveHero(r, leader); }));
    EXPECT_EQ(once["coppers"].asInt64(), 10000 - first.copper);
    EXPECT_EQ(once["pills"].asInt64(), 6 - first.pills);
    EXPECT_EQ(once["character"]["rating"].asInt(), 1);
    EXPECT_EQ(once["characters"]["deleted"].size(), unsigned(first.cards));

    const Json::Value twice = json(run([&](NetworkTaskResponder* r) { return manager()->evolveHero(r, leader); }));
    EXPECT_EQ(twice["character"]["rating"].asInt(), 2);
    // The second step's first deleted card is the level-1 card, even though it was stored after
    // the level-5 one.
    ASSERT_EQ(twice["characters"]["deleted"].size(), unsigned(second.cards));
    EXPECT_EQ(twice["characters"]["deleted"][0].asUInt64(), cardWeak);

    // The third step needs more pills than are left.
    const RecordingResponder::Outcome refused =
        run([&](NetworkTaskResponder* r) { return manager()->evolveHero(r, leader); });
    EXPECT_EQ(refused.statusCode, 403);
    EXPECT_EQ(refused.subCode, 4084);

    stopServer();
    startServer();
    signIn("device-growth");
    GameAchievement& account = playerData();
    // After a restart the rating stays 2, the weak card is gone and the strong one remains. Pills
    // equal 6 minus the pills of both steps.
    EXPECT_EQ(account.getHero(leader)->getCurrentQualityLevel(), 2u);
    EXPECT_EQ(account.getHero(cardWeak), nullptr);
    EXPECT_NE(account.getHero(cardStrong), nullptr);
    EXPECT_EQ(account.m_JJDAmount, uint64_t(6 - first.pills - second.pills));
}

// The previews give what the hero's panel shows once the step is taken, and the combat
// power follows every step: the client computes a hero's values from the sample set's own
// tables, with its evolution step and what it wears (here the sword and its own exclusive
// armour, which counts 1.2 times).
TEST_F(HeroGrowthRoutesTest, PreviewsAndCombatPowerCountTheStepAndWhatTheHeroWears)
{
    std::vector<std::string> failures;
    // Writes the sample tables and Ability.lua into the client's resource folder and loads them.
    // The client then computes health, attack, defence and force from the same data as the server.
    // The failure message is streamed only when the assertion fails, so front() is read only when
    // there is an entry.
    sampledata::writeTables(folders->resources(), failures);
    ASSERT_TRUE(failures.empty()) << failures.front();
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj") && tables->loadDataModel("DataModel.obj") &&
                tables->loadLevelUp("Levelup.obj") && tables->loadEquipBase("EquipBase.obj"));
    folders->writeResource("Ability.lua", sample::abilityScript());
    GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.loadConfig();

    uint64_t material = 0;
    // 100000 copper and 10 pills cover one evolution, one feeding and one sword strengthening.
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.coppers = 100000;
        account.pills = 10;
        material = addStoredHero(store, 106);
    });
    GameAchievement& account = playerData();
    const EquipAttribute* sword = nullptr;
    const EquipAttribute* armour = nullptr;
    // Keeps the last item of model 501 and of model 512 found in m_Equips.
    for (const EquipAttribute* item : account.m_Equips) {
        sword = item->m_ID == 501 ? item : sword;
        armour = item->m_ID == 512 ? item : armour;
    }
    ASSERT_TRUE(sword && armour);
    // Armour 512 is hero 102's exclusive item, so wearing it counts 1.2 times.
    ASSERT_EQ(sample::exclusiveEquipment(102, sample::kArmour), 512u);
    const uint64_t swordUid = sword->m_UID;
    UpdateCharacterEquipmentsRP wear;
    // Sword in slot 1 and armour in slot 2, worn by the leader before any value is read.
    wear.equipments = {{1, swordUid}, {2, armour->m_UID}};
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->updateCharacterEquipments(r, leader, wear); })
                  .statusCode,
              200);

    struct Shown {
        int health, attack, defence;
        bool operator==(const Shown& o) const { return health == o.health && attack == o.attack && defence == o.defence; }
    };
    // Refetches the player data and reads the client's computed values for the leader. It returns
    // all zeros if the hero is missing.
    auto shown = [&] {
        CharacterAttribute* hero = playerData().getHero(leader);
        return hero ? Shown{int(hero->getCurrentHealthLimit()), int(hero->getCurrentAttack()), int(hero->getCurrentDefense())}
                    : Shown{0, 0, 0};
    };
    // Reads life, attack and defense from a preview's character object into the same shape as
    // shown().
    auto previewed = [](const Json::Value& character) {
        return Shown{character["life"].asInt(), character["attack"].asInt(), character["defense"].asInt()};
    };
    auto force = [] { return GameDataManager::sharedManager()->getCurrentPlayerZhandouli(); };

    const Shown before = shown();
    const uint64_t forceBefore = force();
    EXPECT_GT(forceBefore, 0u);
    const Shown evolvePreview = previewed(
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroEvolvePreview(r, leader); }))["character"]);
    EXPECT_GT(evolvePreview.attack, before.attack);
    EXPECT_GT(evolvePreview.defence, before.defence);
    const Json::Value evolved = json(run([&](NetworkTaskResponder* r) { return manager()->evolveHero(r, leader); }));
    // After evolving, the client's own computed values equal the server's preview.
    EXPECT_TRUE(shown() == evolvePreview) << "evolving gives what the preview showed";
    EXPECT_GT(evolved["force"].asUInt64(), forceBefore);
    // The client's own combat power matches the force the server reported.
    EXPECT_EQ(force(), evolved["force"].asUInt64());

    std::vector<uint64_t> materials = {material};
    const Shown upgradePreview = previewed(json(run([&](NetworkTaskResponder* r) {
        return manager()->getHeroUpgradePreview(r, leader, materials);
    }))["character"]);
    const Json::Value upgraded =
        json(run([&](NetworkTaskResponder* r) { return manager()->upgradeHero(r, leader, materials); }));
    EXPECT_TRUE(shown() == upgradePreview) << "feeding gives what the preview showed";
    // Feeding one material after evolving must still raise the force.
    EXPECT_GT(upgraded["force"].asUInt64(), evolved["force"].asUInt64());

    const Json::Value strengthened =
        json(run([&](NetworkTaskResponder* r) { return manager()->upgradeEquipmentLevel(r, swordUid); }));
    EXPECT_GT(strengthened["force"].asUInt64(), upgraded["force"].asUInt64());
    // The result is discarded. The call refreshes the client's player data so that force() reads
    // the power after strengthening.
    playerData();
    EXPECT_EQ(force(), strengthened["force"].asUInt64());
}

// Dismantling: refused below level 30; from there the preview names what comes back, and
// the dismantling resets the hero, gives back pills and cards and takes the ingots.
TEST_F(HeroGrowthRoutesTest, DismantlingResetsTheHeroAndGivesBackWhatItsStepsTook)
{
    uint64_t veteran = 0;
    // The veteran is model 105 at level 34 with rating 2 and 50 experience, and there are 100
    // ingots and 1 pill.
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.ingots = 100;
        account.pills = 1;
        veteran = addStoredHero(store, 105, 34, 2, 50);
    });
    const RecordingResponder::Outcome tooLow =
        run([&](NetworkTaskResponder* r) { return manager()->getHeroXiejiaPreview(r, leader); });
    // The leader is still at level 1, so the dismantle preview is refused with 3010.
    EXPECT_EQ(tooLow.statusCode, 403);
    EXPECT_EQ(tooLow.subCode, 3010);

    // Pills returned are those of evolution steps 0 and 1, matching the veteran's rating of 2.
    // Cards returned are 3 plus the cards of both steps.
    const int pills = sample::evolveSteps()[0].pills + sample::evolveSteps()[1].pills;
    const int cards = 3 + sample::evolveSteps()[0].cards + sample::evolveSteps()[1].cards;
    const Json::Value preview =
        json(run([&](NetworkTaskResponder* r) { return manager()->getHeroXiejiaPreview(r, veteran); }));
    // The ingot price is looked up by the rating being undone, here 2.
    EXPECT_EQ(preview["price"]["amount"].asInt(), sample::dismantleIngots(2));
    EXPECT_EQ(preview["stuffs"]["pills"].asInt(), pills);
    // All returned cards share model 105, so they appear as one entry with an amount.
    ASSERT_EQ(preview["stuffs"]["characters"].size(), 1u);
    EXPECT_EQ(preview["stuffs"]["characters"][0]["model"].asUInt(), 105u);
    EXPECT_EQ(preview["stuffs"]["characters"][0]["amount"].asInt(), cards);

    const Json::Value done = json(run([&](NetworkTaskResponder* r) { return manager()->postHeroXiejia(r, veteran); }));
    EXPECT_EQ(done["golds"].asInt64(), 100 - sample::dismantleIngots(2));
    EXPECT_EQ(done["pills"].asInt64(), 1 + pills);
    EXPECT_EQ(done["character"]["level"].asInt(), 1);
    EXPECT_EQ(done["character"]["rating"].asInt(), 0);
    // The result lists one entry for each card given back.
    EXPECT_EQ(done["stuffs"]["characters"].size(), unsigned(cards));

    // Reset to level 1, the hero may not be dismantled again.
    EXPECT_EQ(run([&](NetworkTaskResponder* r) { return manager()->postHeroXiejia(r, veteran); }).subCode, 3010);
    stopServer();
    startServer();
    signIn("device-growth");
    GameAchievement& account = playerData();
    EXPECT_EQ(account.getHero(veteran)->m_Level, 1u);
    EXPECT_EQ(account.getHero(veteran)->getCurrentQualityLevel(), 0u);
    EXPECT_EQ(account.m_YuanbaoAmount, uint64_t(100 - sample::dismantleIngots(2)));
    // The leader and the veteran, plus each returned card as a new hero.
    EXPECT_EQ(account.m_Heroes.size(), size_t(2 + cards));
}

TEST_F(HeroGrowthRoutesTest, DismantlingWithTooFewIngotsChangesNothing)
{
    // Level 30 with rating 0 passes the level check, but 5 ingots are too few.
    uint64_t veteran = 0;
    seed([&](standin::AccountStore& store, standin::Account& account) {
        account.ingots = 5;
        veteran = addStoredHero(store, 105, 30);
    });
    const RecordingResponder::Outcome refused =
        run([&](NetworkTaskResponder* r) { return manager()->postHeroXiejia(r, veteran); });
    EXPECT_EQ(refused.statusCode, 403);
    EXPECT_EQ(refused.subCode, 4083);
    GameAchievement& account = playerData();
    EXPECT_EQ(account.getHero(veteran)->m_Level, 30u);
    // Only the leader and the veteran remain, so no cards were given back.
    EXPECT_EQ(account.m_Heroes.size(), 2u);
}

} // namespace
