// The stand-in server's roster, answered to the game's own client over loopback: the hero
// keeper account as the player data shows it, recruiting from souls, the fight order with a
// newcomer taking over the replaced hero's items, equipping, all kept across a restart.
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "SampleRoster.h"
#include "StandInServerFixture.h"

using namespace standintest;

namespace {

class HeroRoutesTest : public StandInServerTest {
protected:
    void SetUp() override
    {
        StandInServerTest::SetUp();
        ASSERT_FALSE(signIn(sample::heroKeeper().device).failed);
    }

    static std::vector<unsigned> models(const std::vector<CharacterAttribute*>& heroes)
    {
        std::vector<unsigned> out;
        for (CharacterAttribute* hero : heroes)
            out.push_back(hero->m_ID);
        return out;
    }
    static CharacterAttribute* heroOfModel(GameAchievement& account, unsigned model)
    {
        for (CharacterAttribute* hero : account.m_Heroes)
            if (hero->m_ID == model)
                return hero;
        return nullptr;
    }
    static std::vector<unsigned> worn(CharacterAttribute* hero)
    {
        std::vector<unsigned> out;
        for (EquipAttribute* item : hero->m_EquipSlot.getAllEquips())
            out.push_back(item->m_ID);
        return out;
    }
    RecordingResponder::Outcome recruit(uint64_t model)
    {
        return run([&](NetworkTaskResponder* r) { return manager()->recruitCharacter(r, model); });
    }
    RecordingResponder::Outcome order(const std::vector<uint64_t>& uids)
    {
        return run([&](NetworkTaskResponder* r) { return manager()->updateBattleCharacterInfo(r, true, uids); });
    }
};

// Everything the hero screens need: a team of three with items on its first hero, heroes
// to add, cards to feed and to evolve with, souls on both sides of the recruit count, pills.
TEST_F(HeroRoutesTest, TheKeeperOwnsWhatEveryHeroScreenUses)
{
    GameAchievement& account = playerData();
    const sample::HeroKeeper& keeper = sample::heroKeeper();
    EXPECT_EQ(account.m_Heroes.size(), keeper.heroes.size());
    EXPECT_EQ(models(account.m_HeroFightOrder), std::vector<unsigned>({102, 103, 104}));
    EXPECT_EQ(worn(account.m_HeroFightOrder[0]), std::vector<unsigned>({511, 512}));
    EXPECT_EQ(account.m_JJDAmount, 400u);
    EXPECT_EQ(account.m_HeroFightOrder[0]->getCurrentQualityLevel(), 1u);
    EXPECT_GE(account.m_Equips.size(), 7u);
    EXPECT_EQ(account.getNPCSoulAmount(106), 10);
    EXPECT_EQ(account.getNPCSoulAmount(101), 3);
}

// A hero whose souls reach the count is recruited and the souls spent; too few souls, or a
// model that is not a hero, are refused and change nothing.
TEST_F(HeroRoutesTest, RecruitingSpendsTheSouls)
{
    const RecordingResponder::Outcome made = recruit(107);
    ASSERT_EQ(made.statusCode, 200) << made.subDescription;
    const Json::Value reply = json(made);
    EXPECT_EQ(reply["soul"]["model"].asUInt(), 107u);
    EXPECT_EQ(reply["soul"]["amount"].asInt(), 14 - sample::soulsToRecruit(1));
    EXPECT_EQ(reply["character"]["model"].asUInt(), 107u);
    EXPECT_EQ(reply["character"]["level"].asInt(), 1);
    const uint64_t uid = reply["character"]["uid"].asUInt64();

    const struct {
        uint64_t model;
        int status, code;
    } refused[] = {{101, 403, 4092}, {201, 404, 4090}, {999999, 404, 4090}};
    for (const auto& each : refused) {
        const RecordingResponder::Outcome outcome = recruit(each.model);
        EXPECT_EQ(outcome.statusCode, each.status) << each.model;
        EXPECT_EQ(outcome.subCode, each.code) << each.model;
    }
    ASSERT_EQ(recruit(106).statusCode, 200);

    stopServer();
    startServer();
    ASSERT_FALSE(signIn(sample::heroKeeper().device).failed);
    GameAchievement& account = playerData();
    ASSERT_NE(account.getHero(uid), nullptr);
    EXPECT_EQ(account.m_Heroes.size(), sample::heroKeeper().heroes.size() + 2) << "the keeper is not seeded again";
    EXPECT_EQ(account.getNPCSoulAmount(107), 4);
    EXPECT_EQ(account.m_NPCSouls.count(106), 0u) << "spent souls leave the list";
    EXPECT_EQ(account.getNPCSoulAmount(101), 3);
}

// A newcomer wearing nothing takes over what the hero it replaces wore, as the client
// does; a reordering of the same heroes moves no item; equipping a fighter is kept.
TEST_F(HeroRoutesTest, TheTeamsItemsFollowTheClientsRules)
{
    GameAchievement& account = playerData();
    const uint64_t first = account.m_HeroFightOrder[0]->m_UID, second = account.m_HeroFightOrder[1]->m_UID,
                   third = account.m_HeroFightOrder[2]->m_UID;
    const uint64_t newcomer = heroOfModel(account, 105)->m_UID;
    const RecordingResponder::Outcome replaced = order({newcomer, second, third});
    ASSERT_EQ(replaced.statusCode, 200) << replaced.subDescription;
    EXPECT_EQ(json(replaced)["characters"][0]["equipments"].size(), 2u);
    ASSERT_EQ(order({second, newcomer, third}).statusCode, 200);

    UpdateCharacterEquipmentsRP rp;
    uint64_t sword = 0;
    for (EquipAttribute* item : account.m_Equips)
        if (item->m_ID == 501)
            sword = item->m_UID;
    rp.equipments.push_back({1, sword});
    ASSERT_EQ(run([&](NetworkTaskResponder* r) { return manager()->updateCharacterEquipments(r, second, rp); }).statusCode,
              200);

    stopServer();
    startServer();
    ASSERT_FALSE(signIn(sample::heroKeeper().device).failed);
    GameAchievement& again = playerData();
    EXPECT_EQ(models(again.m_HeroFightOrder), std::vector<unsigned>({103, 105, 104}));
    EXPECT_EQ(worn(again.getHero(newcomer)), std::vector<unsigned>({511, 512}));
    EXPECT_TRUE(worn(again.getHero(first)).empty());
    EXPECT_EQ(worn(again.getHero(second)), std::vector<unsigned>({501}));
}

} // namespace
