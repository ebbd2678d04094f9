#include <algorithm>
#include <cstdio>
#include <iterator>
#include <functional>
#include <map>

#include "Data/EquipAttribute.h"
#include "Data/Reward.h"
#include "Data/ResourceManage.h"
#include "StateTest.h"
#include "support/ccLog.h"

namespace {

using Kinds = std::vector<int>;

const char* const kPlayer = R"({
  "golds": 1200, "silvers": 35, "powers": 50, "pills": 4, "friend": 0, "talvek": 2,
  "groups_attack": 5, "groups_defense": 6, "groups_life": 7,
  "groups_attack_percent": 10, "groups_defense_percent": 20, "groups_life_percent": 5,
  "level": 12, "prestige": 340, "force": 9876543210, "ignored": [1, 2],
  "souls": [{"id": 100, "amount": 3}, {"id": 200, "amount": 1}],
  "pieces": [{"id": 501, "amount": 2}],
  "characters": [
    {"model_id": 100, "level": 3, "uid": 11, "experience": 40, "quality": 2, "quality_level": 1},
    {"model_id": 200, "level": 5, "uid": 12, "experience": 0, "quality": 1, "quality_level": 0},
    {"model_id": 100, "level": 1, "uid": 13, "experience": 0, "quality": 1, "quality_level": 0}
  ],
  "equipments_map_characters": [{"character_uid": 11, "equipment_uid": 21}, {"character_uid": 99, "equipment_uid": 22}],
  "equipments": [{"model_id": 501, "level": 1, "uid": 21}, {"model_id": 503, "level": 1, "uid": 22},
                 {"model_id": 504, "level": 2, "uid": 23}],
  "characters_sequence": [12, 77, 11]
})";

class AccountTest : public StateTest {};

TEST_F(AccountTest, PlayerDataFillsTheAccountWithItsNotifications)
{
    KindLog log;
    account().addObserver(&log);
    const Json::Value player = json(kPlayer);
    manager()->updatePlayerData(&player);

    // Single values tell only when they change ("friend" stays 0, "level" tells nothing);
    // then one per soul, per piece, per hero, per item and per fight-team member, and the
    // whole account last.
    EXPECT_EQ(log.kinds, (Kinds{0, 1, 3, 2, 6, 7, 7, 11, 9, 9, 9, 10, 10, 10, 8, 8, 9}));
    GameAchievement& a = account();
    EXPECT_EQ(a.m_TongqianAmount, 1200u);
    EXPECT_EQ(a.m_YuanbaoAmount, 35u);
    EXPECT_EQ(a.m_PowerValue, 50u);
    EXPECT_EQ(a.m_JJDAmount, 4u);
    EXPECT_EQ(a.m_TalvekMiling, 2u);
    EXPECT_EQ(a.m_GroupsAttack, 5u);
    EXPECT_EQ(a.m_GroupsLife, 7u);
    EXPECT_FLOAT_EQ(a.m_GroupsAttackPercent, 0.1f);
    EXPECT_FLOAT_EQ(a.m_GroupsLifePercent, 0.05f);
    EXPECT_EQ(a.m_PlayerLevel, 12u);
    EXPECT_FALSE(a.m_PlayerLevelUp);
    EXPECT_EQ(a.m_Prestige, 340);
    EXPECT_EQ(manager()->getCurrentPlayerZhandouli(), 9876543210u);
    EXPECT_EQ(a.getNPCSoulAmount(100), 3);
    EXPECT_EQ(a.getEquippieceAmount(501), 2);

    ASSERT_EQ(a.m_Heroes.size(), 3u);
    CharacterAttribute* first = a.getHero(11);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Level, 3u);
    EXPECT_EQ(first->m_Exp, 40u);
    EXPECT_EQ(first->getCurrentQuality(), 2);
    EXPECT_EQ(first->getCurrentQualityLevel(), 1u);
    EXPECT_EQ(first->m_CharacterType, CharacterAttribute::kCharacterHero);
    EXPECT_EQ(a.getBestHero(100), first);
    EXPECT_EQ(a.getBestHero(200), a.getHero(12));

    // Links: 21 on hero 11 (its exclusive weapon); 22 names an unknown hero; 23 none.
    EquipAttribute* sword = a.getEquip(21);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->m_Wearer, first);
    EXPECT_EQ(first->m_EquipSlot.m_AttackAddition, 120u);
    EXPECT_EQ(a.getEquip(22)->m_Wearer, nullptr);
    EXPECT_EQ(a.getEquip(23)->m_Level, 2u);

    EXPECT_EQ(a.m_HeroFightOrder, (std::vector<CharacterAttribute*>{a.getHero(12), first}));
    EXPECT_TRUE(first->isFighting());
    EXPECT_FALSE(a.getHero(13)->isFighting());
    // Fighting at level 3: ((200 + 2 × 5) × 1.1 + 120) + 5 with the group bonuses.
    EXPECT_EQ(first->getCurrentAttack(), 356u);
    account().removeObserver(&log);
}

TEST_F(AccountTest, ReplacingThePlayerDataNeverShowsAFreedWearer)
{
    const Json::Value first = json(kPlayer);
    manager()->updatePlayerData(&first);

    // An observer that looks at every item's wearer whenever heroes change.
    struct WearerWalker : GameAchievementObserver {
        void gameAchievementUpdated(GameAchievement* subject, GameAchievement::AchievementType kind) override
        {
            if (kind != GameAchievement::kHeroes)
                return;
            for (EquipAttribute* item : subject->m_Equips)
                if (item->m_Wearer)
                    levels += item->m_Wearer->m_Level;
        }
        unsigned int levels = 0;
    } walker;
    account().addObserver(&walker);
    const Json::Value second = json(R"({"souls": [{"id": 100, "amount": 0}],
        "characters": [{"model_id": 200, "level": 9, "uid": 31}],
        "equipments": [{"model_id": 501, "uid": 41}], "equipments_map_characters": [{"character_uid": 31, "equipment_uid": 41}]})");
    manager()->updatePlayerData(&second);
    account().removeObserver(&walker);

    EXPECT_GT(walker.levels, 0u);
    EXPECT_EQ(account().getNPCSoulAmount(100), 0);  // amount 0 removes
    EXPECT_EQ(account().getNPCSoulAmount(200), 1);  // not named: kept
    ASSERT_EQ(account().m_Heroes.size(), 1u);
    EXPECT_EQ(account().getHero(11), nullptr);
    EXPECT_EQ(account().m_Equips.size(), 1u);
    EXPECT_EQ(account().getEquip(41)->m_Wearer, account().getHero(31));
    EXPECT_TRUE(account().m_HeroFightOrder.empty());
    EXPECT_EQ(account().m_TongqianAmount, 0u);  // missing reads as 0
}

TEST_F(AccountTest, PlayerDataOfTheWrongKindsNeverCrashes)
{
    // A value of the wrong kind refuses the whole reply: none of it is applied.
    account().m_TongqianAmount = 77;
    const Json::Value negative = json(R"({"golds": -5, "talvek": true})");
    EXPECT_FALSE(manager()->updatePlayerData(&negative));
    EXPECT_EQ(account().m_TongqianAmount, 77u);
    EXPECT_EQ(account().m_TalvekMiling, 0u);

    const char* const replies[] = {
        "null", "[]", "12", "\"text\"",
        R"({"characters": [1, "x", [], null, {"model_id": -1, "uid": 5}, {"model_id": 100, "uid": -3}]})",
        R"({"characters": {"model_id": 100}, "equipments": "all", "souls": 7, "pieces": {"id": 1}})",
        R"({"silvers": "many", "powers": [], "level": -2, "prestige": 1e30, "force": {"a": 1}})",
        R"({"souls": [{"id": "100", "amount": 1}, {"id": 100, "amount": -4}, {"id": 1e30, "amount": 1}]})",
        R"({"characters": [{"model_id": 4294967296, "level": 1, "uid": 1}, {"model_id": 100, "level": 1e12}]})",
        R"({"equipments": [{"model_id": 777, "uid": 1}, {"model_id": 501, "uid": 1.5e300}, 3],
            "equipments_map_characters": [[1, 2], {"character_uid": "1"}], "characters_sequence": [{}, -1, "1", 1e99]})",
        R"({"groups_attack_percent": "ten", "groups_life": -1})",
    };
    for (const char* text : replies) {
        const Json::Value reply = json(text);
        manager()->updatePlayerData(&reply);
    }
    manager()->updatePlayerData(nullptr);
    EXPECT_TRUE(account().m_Heroes.empty());
    EXPECT_TRUE(account().m_Equips.empty());
    EXPECT_EQ(account().getNPCSoulAmount(100), 0);
    EXPECT_EQ(logged("player data: not a JSON object"), 5);
}

// A field 32 bits wide refuses a larger number and keeps its value; it never wraps. A
// total or a hero's field past its width refuses the reply.
TEST_F(AccountTest, NumbersPastAFieldsWidthAreRefused)
{
    const Json::Value fits = json(R"({"powers": 4294967295, "groups_attack": 5, "groups_defense": 6, "groups_life": 7,
      "characters": [{"model_id": 100, "level": 1, "uid": 4, "experience": 1, "quality": 1, "quality_level": 0}]})");
    ASSERT_TRUE(manager()->updatePlayerData(&fits));
    const char* const wide[] = {R"({"powers": 4294967297})", R"({"groups_attack": 4294967296})",
                                R"({"groups_defense": 1e10})", R"({"groups_life": 18446744073709551615})"};
    for (const char* text : wide) {
        const Json::Value reply = json(text);
        EXPECT_FALSE(manager()->updatePlayerData(&reply)) << text;
    }
    GameAchievement& a = account();
    EXPECT_EQ(a.m_PowerValue, 4294967295u);
    EXPECT_EQ(a.m_GroupsAttack, 5u);
    EXPECT_EQ(a.m_GroupsDefense, 6u);
    EXPECT_EQ(a.m_GroupsLife, 7u);
    EXPECT_EQ(a.m_Heroes.size(), 1u);

    const Json::Value wideHero = json(R"({"characters": [
      {"model_id": 100, "level": 1, "uid": 5, "experience": 4294967301, "quality": 1, "quality_level": 0}]})");
    EXPECT_FALSE(manager()->updatePlayerData(&wideHero));
    ASSERT_EQ(a.m_Heroes.size(), 1u);
    EXPECT_EQ(a.m_Heroes[0]->m_UID, 4u);
    EXPECT_EQ(logged("\"experience\" is not a number the reply may hold"), 1);
}

// A reply whose totals or lists are of the wrong kind, or one of whose heroes or items
// cannot be read, is refused whole: the old heroes, items, souls, fight team and totals
// all stay (the new lists are built before anything is swapped in). A record whose
// every entry is unreadable is never taken as an account without heroes and items.
TEST_F(AccountTest, APlayerRecordThatCannotBeReadChangesNothing)
{
    // Six heroes whose fields are all of the wrong kind, four items that are no objects,
    // and totals that read well.
    Json::Value unreadable = json(R"({"golds": 5, "silvers": 6, "level": 2})");
    for (int i = 0; i < 6; ++i) {
        Json::Value hero(Json::objectValue);
        for (const char* key : {"model_id", "level", "uid", "experience", "quality", "quality_level"})
            hero[key] = std::to_string(i + 1);
        unreadable["characters"].append(hero);
    }
    for (const Json::Value& item : {Json::Value(21), Json::Value("sword"), Json::Value(Json::arrayValue), Json::Value()})
        unreadable["equipments"].append(item);

    const Json::Value player = json(kPlayer);
    ASSERT_TRUE(manager()->updatePlayerData(&player));
    GameAchievement& a = account();
    const std::vector<CharacterAttribute*> heroes = a.m_Heroes;
    const std::vector<CharacterAttribute*> team = a.m_HeroFightOrder;
    ASSERT_EQ(heroes.size(), 3u);
    ASSERT_EQ(a.m_Equips.size(), 3u);
    const std::string refused[] = {
        unreadable.toStyledString(),
        R"({"characters": [1, {"model_id": 100, "level": 1, "uid": 1}]})",
        R"({"characters": [{"model_id": 100, "level": "2", "uid": 7}]})",
        R"({"characters": [{"model_id": 100, "level": 1, "uid": -3}]})",
        R"({"characters": [{"model_id": 100, "level": 1}]})",
        R"({"characters": [{"model_id": 100, "level": 1, "uid": 0}]})",
        R"({"characters": [{"model_id": 100, "uid": 5, "quality_level": true}]})",
        R"({"characters": [{"model_id": -1, "uid": 5}]})",
        R"({"equipments": ["sword", {"model_id": 501, "uid": 2}]})",
        R"({"equipments": [{"model_id": 501, "level": -1, "uid": 2}]})",
        R"({"characters": {"model_id": 100, "level": 1, "uid": 1}})",
        R"({"characters": "none", "golds": 1})",
        R"({"equipments": {"model_id": 501, "uid": 2}})",
        R"({"equipments_map_characters": 5})",
        R"({"souls": {"id": 100, "amount": 9}})",
        R"({"pieces": "x"})",
        R"({"characters_sequence": {"a": 11}})",
        R"({"silvers": "35"})",
        R"({"level": -1})",
        R"({"force": [1]})",
        R"({"groups_life_percent": "5"})",
    };
    KindLog log;
    a.addObserver(&log);
    for (const std::string& text : refused) {
        const Json::Value reply = json(text);
        EXPECT_FALSE(manager()->updatePlayerData(&reply)) << text;
    }
    a.removeObserver(&log);
    EXPECT_TRUE(log.kinds.empty()) << "no observer hears of a refused reply";
    EXPECT_EQ(a.m_Heroes, heroes);
    EXPECT_EQ(a.m_HeroFightOrder, team);
    EXPECT_EQ(a.m_Equips.size(), 3u);
    EXPECT_EQ(a.getEquip(21)->m_Wearer, a.getHero(11));
    EXPECT_EQ(a.m_TongqianAmount, 1200u);
    EXPECT_EQ(a.m_YuanbaoAmount, 35u);
    EXPECT_EQ(a.m_PlayerLevel, 12u);
    EXPECT_EQ(a.getNPCSoulAmount(100), 3);
    EXPECT_EQ(manager()->getCurrentPlayerZhandouli(), 9876543210u);
    EXPECT_EQ(logged("reply of player data: "), int(std::size(refused)));
}

// A uid named again keeps its last record, so the account holds one record a uid: the
// links and the fight order find that one.
TEST_F(AccountTest, AUidNamedAgainKeepsItsLastRecord)
{
    const Json::Value player = json(R"({
      "characters": [{"model_id": 100, "level": 3, "uid": 5}, {"model_id": 200, "level": 1, "uid": 6},
                     {"model_id": 200, "level": 7, "uid": 5}],
      "equipments_map_characters": [{"character_uid": 5, "equipment_uid": 21}],
      "equipments": [{"model_id": 501, "level": 1, "uid": 21}, {"model_id": 503, "level": 4, "uid": 21}],
      "characters_sequence": [5, 6]
    })");
    ASSERT_TRUE(manager()->updatePlayerData(&player));
    GameAchievement& a = account();
    ASSERT_EQ(a.m_Heroes.size(), 2u);
    ASSERT_EQ(a.m_Equips.size(), 1u);
    const CharacterAttribute* hero = a.getHero(5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_Level, 7u);
    EXPECT_EQ(a.getEquip(21)->m_Level, 4u);
    EXPECT_EQ(a.getEquip(21)->m_Wearer, hero);
    ASSERT_EQ(a.m_HeroFightOrder.size(), 2u);
    EXPECT_EQ(a.m_HeroFightOrder[0], hero);
    EXPECT_EQ(logged("uid 5 comes again later"), 1);
    EXPECT_EQ(logged("uid 21 comes again later"), 1);
}

// However many heroes the fight order names, the team keeps to its places; the heroes an
// account takes write no lines of their own (their attribute dumps are debug traces).
TEST_F(AccountTest, TheFightTeamKeepsToItsPlaces)
{
    std::string characters, sequence;
    for (int i = 0; i < 1500; ++i) {
        characters += std::string(i ? "," : "") + R"({"model_id": 100, "level": 1, "uid": )" + std::to_string(i + 1) + "}";
        sequence += std::string(i ? "," : "") + std::to_string(i + 1);
    }
    const Json::Value player = json("{\"characters\": [" + characters + "], \"characters_sequence\": [" + sequence + "]}");
    const size_t before = m_Log.size();
    ASSERT_TRUE(manager()->updatePlayerData(&player));
    GameAchievement& a = account();
    EXPECT_EQ(a.m_Heroes.size(), GameDataManager::kMaxHeroesPerUpdate);
    ASSERT_EQ(a.m_HeroFightOrder.size(), GameAchievement::kFightPlaces);
    EXPECT_EQ(a.m_HeroFightOrder.back(), a.getHero(5));
    EXPECT_EQ(a.m_ServerFightOrder, (std::vector<unsigned long long>{1, 2, 3, 4, 5}));
    int fighting = 0;
    for (CharacterAttribute* hero : a.m_Heroes)
        fighting += hero->isFighting();
    EXPECT_EQ(fighting, 5);
    EXPECT_EQ(logged("the fight team has 5 places"), 1);
    EXPECT_LE(m_Log.size() - before, 5u);
}

// A reply naming thousands of unknown models makes a few lines and then their count.
TEST_F(AccountTest, UnknownModelsInTheThousandsAreCountedNotListed)
{
    std::string souls;
    for (int i = 0; i < 3000; ++i)
        souls += (i ? "," : "") + std::string("{\"id\": ") + std::to_string(100000 + i) + ", \"amount\": 1}";
    const Json::Value player = json("{\"souls\": [" + souls + "]}");
    const int before = logged("");
    manager()->updatePlayerData(&player);
    EXPECT_EQ(logged("of unknown model"), int(cc::CCRefusalCap::kShownLines));
    EXPECT_EQ(logged("player data: " + std::to_string(3000 - cc::CCRefusalCap::kShownLines) +
                     " further refusal lines not shown"),
              1);
    EXPECT_EQ(logged("") - before, int(cc::CCRefusalCap::kShownLines) + 1);
}

// Souls, pieces, links and fight places that cannot be used are skipped alone, and so are
// heroes and items of models the tables lack (the tables may be older than the server).
// A hero and an item may share a uid: they are told apart by kind.
TEST_F(AccountTest, UnusableEntriesAreSkippedAndTheirNeighboursTaken)
{
    // Each list mixes entries of the wrong kind, negative or unknown ids with good ones.
    const Json::Value player = json(R"({
      "souls": [{"id": "100", "amount": 1}, {"id": 100, "amount": -4}, {"id": 999, "amount": 2}, {"id": 200, "amount": 3}],
      "pieces": [7, {"id": 777, "amount": 1}, {"id": 503, "amount": 2}],
      "characters": [{"model_id": 999, "level": 1, "uid": 6}, {"model_id": 100, "level": 2, "uid": 5}],
      "equipments_map_characters": [[5, 22], {"character_uid": "5", "equipment_uid": 22},
                                    {"character_uid": 5, "equipment_uid": 21}],
      "equipments": [{"model_id": 777, "uid": 20}, {"model_id": 501, "level": 1, "uid": 21},
                     {"model_id": 503, "level": 1, "uid": 22}, {"model_id": 504, "level": 1, "uid": 5}],
      "characters_sequence": [{}, -5, "5", 6, 7, 5]
    })");
    ASSERT_TRUE(manager()->updatePlayerData(&player));

    GameAchievement& a = account();
    EXPECT_EQ(a.m_NPCSouls, (std::map<unsigned int, long long>{{200, 3}}));
    EXPECT_EQ(a.m_Equippieces, (std::map<unsigned int, long long>{{503, 2}}));
    EXPECT_EQ(logged("soul of unknown model 999 skipped"), 1);
    EXPECT_EQ(logged("piece of unknown model 777 skipped"), 1);
    EXPECT_EQ(logged("hero 0 skipped: unknown model 999"), 1);
    EXPECT_EQ(logged("item 0 skipped: unknown model 777"), 1);
    ASSERT_EQ(a.m_Heroes.size(), 1u);
    CharacterAttribute* hero = a.getHero(5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_Level, 2u);
    ASSERT_EQ(a.m_Equips.size(), 3u);
    EXPECT_EQ(a.getEquip(21)->m_Wearer, hero);
    EXPECT_EQ(a.getEquip(22)->m_Wearer, nullptr);
    EXPECT_EQ(a.getEquip(5)->m_ID, 504u);
    EXPECT_EQ(a.m_HeroFightOrder, std::vector<CharacterAttribute*>{hero});
}

TEST_F(AccountTest, HeroesAndItemsOfOneReplyAreCapped)
{
    // One entry more than the cap of each list.
    Json::Value player(Json::objectValue);
    auto fill = [&player](const char* key, int model, size_t cap) {
        for (size_t i = 0; i <= cap; ++i) {
            Json::Value entry(Json::objectValue);
            entry["model_id"] = model;
            entry["level"] = 1;
            entry["uid"] = Json::UInt64(i + 1);
            player[key].append(entry);
        }
    };
    fill("characters", 200, GameDataManager::kMaxHeroesPerUpdate);
    fill("equipments", 504, GameDataManager::kMaxEquipsPerUpdate);
    manager()->updatePlayerData(&player);
    EXPECT_EQ(account().m_Heroes.size(), GameDataManager::kMaxHeroesPerUpdate);
    EXPECT_EQ(account().m_Equips.size(), GameDataManager::kMaxEquipsPerUpdate);
    EXPECT_EQ(logged("\"characters\" holds 1001 entries; the first 1000 are taken"), 1);
    EXPECT_EQ(logged("\"equipments\" holds 3001 entries; the first 3000 are taken"), 1);
}

TEST_F(AccountTest, SingleValuesTellOnlyWhenTheyChange)
{
    struct Setter {
        std::function<void()> set;
        int kind;
    };
    GameAchievement& a = account();
    const Setter setters[] = {
        {[&a] { a.setTongqianAmount(5); }, 0}, {[&a] { a.setYuanbaoAmount(5); }, 1},
        {[&a] { a.setJJDAmount(5); }, 2},      {[&a] { a.setPowerValue(5); }, 3},
        {[&a] { a.setYouqingdian(5); }, 4},    {[&a] { a.setTalvekMiling(5); }, 6},
    };
    KindLog log;
    a.addObserver(&log);
    for (const Setter& setter : setters) {
        log.kinds.clear();
        setter.set();
        setter.set();
        EXPECT_EQ(log.kinds, Kinds{setter.kind});
    }
    // Counts, maps and links tell on every call.
    log.kinds.clear();
    a.setNPCSoulAmount(1, 2);
    a.setNPCSoulAmount(1, 2);
    a.setEquippieceAmount(1, 0);
    a.setEquipHeroRelation(5, 6);
    EXPECT_EQ(log.kinds, (Kinds{7, 7, 11, 12}));
    EXPECT_EQ(a.m_EquipHeroRelations[5], 6u);

    // The level-up flag: raised from a non-zero level that grows only.
    log.kinds.clear();
    a.setPlayerLevel(2);
    EXPECT_TRUE(a.m_PlayerLevelUp);
    a.setPlayerLevel(2);
    EXPECT_FALSE(a.m_PlayerLevelUp);
    a.setPlayerLevel(0);
    a.setPlayerLevel(5);
    EXPECT_FALSE(a.m_PlayerLevelUp);
    EXPECT_EQ(log.kinds, (Kinds{5, 5, 5}));
    a.removeObserver(&log);
}

TEST_F(AccountTest, ObserversJoinOnceAndMayLeaveDuringANotification)
{
    GameAchievement& a = account();
    // One that leaves during its call does not disturb the others.
    struct Leaver : GameAchievementObserver {
        void gameAchievementUpdated(GameAchievement* subject, GameAchievement::AchievementType) override
        {
            subject->removeObserver(this);
        }
    } leaver;
    KindLog first, second;
    a.addObserver(nullptr);
    a.addObserver(&first);
    a.addObserver(&first);
    a.addObserver(&leaver);
    a.addObserver(&second);
    EXPECT_EQ(first.m_Subject, &a);
    a.notifyObservers(GameAchievement::kEquips);
    EXPECT_EQ(first.kinds, Kinds{10});  // once, though added twice
    EXPECT_EQ(second.kinds, Kinds{10});
    EXPECT_EQ(leaver.m_Subject, nullptr);
    a.removeObserver(&first);
    a.removeObserver(&second);
    a.removeObserver(nullptr);

    // One removed by another during the same notification is not told: of three that
    // each remove the others, exactly one is told.
    struct Evictor : GameAchievementObserver {
        void gameAchievementUpdated(GameAchievement* subject, GameAchievement::AchievementType) override
        {
            ++calls;
            for (GameAchievementObserver* other : others)
                subject->removeObserver(other);
        }
        std::vector<GameAchievementObserver*> others;
        int calls = 0;
    } x, y, z;
    x.others = {&y, &z};
    y.others = {&x, &z};
    z.others = {&x, &y};
    for (Evictor* e : {&x, &y, &z})
        a.addObserver(e);
    a.notifyObservers(GameAchievement::kPower);
    EXPECT_EQ(x.calls + y.calls + z.calls, 1);

    // An observer leaves its account as it goes.
    {
        KindLog scoped;
        a.addObserver(&scoped);
    }
    a.notifyObservers(GameAchievement::kPower);
    for (Evictor* e : {&x, &y, &z})
        a.removeObserver(e);
    EXPECT_TRUE(a.m_Observers.empty());
}

TEST_F(AccountTest, HeroesBestHeroesAndTheFightTeam)
{
    GameAchievement& a = account();
    KindLog log;
    a.addObserver(&log);
    CharacterAttribute* weak = manager()->addHero(1, 100, 1, 1, 0);
    CharacterAttribute* strong = manager()->addHero(2, 100, 5, 1, 0);
    CharacterAttribute* other = manager()->addHero(3, 200, 1, 1, 0);
    EXPECT_EQ(manager()->addHero(4, 999, 1, 1, 0), nullptr);  // unknown model: refused
    EXPECT_TRUE(a.hasCharacter());
    EXPECT_EQ(a.getBestHero(100), strong);
    EXPECT_EQ(a.getHero(3), other);
    EXPECT_EQ(a.getHero(9), nullptr);

    a.setHeroFightOrder({2, 9, 3});
    EXPECT_EQ(a.m_HeroFightOrder, (std::vector<CharacterAttribute*>{strong, other}));
    EXPECT_FALSE(strong->isFighting());  // flags untouched
    a.appendFightHero(weak);
    a.appendFightHero(weak);
    EXPECT_TRUE(weak->isFighting());
    EXPECT_EQ(manager()->getReadyHeroCount(), 2);  // best of 100 (strong) and 200 are not fighting

    log.kinds.clear();
    CharacterAttribute stranger(CharacterAttribute::kCharacterHero, 100, 1);
    a.deleteNPC(&stranger);  // not owned: nothing
    a.deleteNPC(strong);
    EXPECT_EQ(log.kinds, Kinds{9});
    EXPECT_EQ(a.getBestHero(100), weak);  // rebuilt
    EXPECT_EQ(a.m_HeroFightOrder, (std::vector<CharacterAttribute*>{other, weak}));
    a.destroyNPCModels(a.m_Heroes);
    EXPECT_TRUE(a.m_HeroFightOrder.empty());
    EXPECT_EQ(a.getBestHero(200), nullptr);
    EXPECT_EQ(log.kinds, Kinds{9});  // no notification
    a.removeObserver(&log);
}

TEST_F(AccountTest, EquipmentUpdatesAndRemovals)
{
    GameAchievement& a = account();
    CharacterAttribute* hero = manager()->addHero(1, 200, 1, 1, 0);
    EquipAttribute* sword = manager()->addEquip(21, 501, 1);
    EquipAttribute* ring = manager()->addEquip(22, 503, 1);
    EXPECT_EQ(manager()->addEquip(23, 777, 1), nullptr);
    hero->m_EquipSlot.addEquip(sword);
    sword->updateSellPrice(40);
    KindLog log;
    a.addObserver(&log);

    a.updateEquip(21, 5, 300);  // the server's new level and value
    EXPECT_EQ(sword->m_Value, 300u);
    EXPECT_EQ(sword->getSellPrice(), 0u);
    EXPECT_FALSE(sword->hasSellPrice()) << "valued again at its new level";
    EXPECT_EQ(hero->getCurrentAttack(), 450u);  // the wearer is recomputed
    a.updateEquip(99, 1, 1);
    EXPECT_EQ(log.kinds, Kinds{10});

    a.removeEquips({21, 99});
    EXPECT_EQ(hero->getCurrentAttack(), 150u);  // taken off before it went
    EXPECT_EQ(a.getEquip(21), nullptr);
    EXPECT_EQ(log.kinds, (Kinds{10, 10}));
    a.clearAllEquips();
    EXPECT_TRUE(a.m_Equips.empty());
    EXPECT_EQ(log.kinds, (Kinds{10, 10}));
    (void)ring;
    a.removeObserver(&log);
}

TEST_F(AccountTest, RewardsBecomeAccountState)
{
    GameAchievement& a = account();
    KindLog log;
    a.addObserver(&log);
    NPCReward hero;
    hero.m_ModelID = 100;
    hero.m_UID = 7;
    NPCReward unknownHero;
    unknownHero.m_ModelID = 999;
    NPCSoulReward soul;
    soul.m_ModelID = 200;
    EquipReward item;
    item.m_ModelID = 504;
    item.m_UID = 8;
    EquipReward unknownItem;
    unknownItem.m_ModelID = 777;
    EquipPieceReward piece;
    piece.m_ModelID = 503;
    ChapterCompleteReward chapter;
    chapter.m_Tongqian = 500;
    chapter.m_Yuanbao = 20;
    JJDReward pills;
    pills.m_Count = 9;
    for (Reward* reward : std::vector<Reward*>{&hero, &unknownHero, &soul, &soul, &item, &unknownItem, &piece,
                                               &chapter, &pills, nullptr})
        a.applyReward(reward);

    EXPECT_EQ(log.kinds, (Kinds{9, 10}));
    ASSERT_NE(a.getHero(7), nullptr);
    EXPECT_EQ(a.getHero(7)->m_Level, 1u);
    EXPECT_EQ(a.m_Heroes.size(), 1u);
    EXPECT_EQ(a.getNPCSoulAmount(200), 2);  // one soul each
    EXPECT_EQ(a.getEquip(8)->m_ID, 504u);
    EXPECT_EQ(a.m_Equips.size(), 1u);
    EXPECT_EQ(a.getEquippieceAmount(503), 1);
    EXPECT_EQ(a.m_TongqianAmount, 500u);
    EXPECT_EQ(a.m_YuanbaoAmount, 20u);
    EXPECT_EQ(a.m_JJDAmount, 0u);

    a.m_UncheckedRewards.push_back(new JJDReward());
    a.m_UncheckedRewards.push_back(new JJDReward());
    a.removeReward(a.m_UncheckedRewards[0]);
    a.removeReward(&pills);  // not in the list: nothing
    EXPECT_EQ(a.m_UncheckedRewards.size(), 1u);
    a.removeObserver(&log);
}

// The account never holds two heroes, or two items, under one uid, nor one under uid 0
// (which names none): a new one of such a uid is not added, with a line, whichever way it
// comes, and nobody is told. A hero and an item may share a uid.
TEST_F(AccountTest, ANewHeroOrItemTakesOnlyAUidNewToTheAccount)
{
    GameAchievement& a = account();
    ASSERT_NE(manager()->addHero(5, 100, 1, 1, 0), nullptr);
    ASSERT_NE(manager()->addEquip(6, 501, 1), nullptr);
    NPCReward wonHero;
    wonHero.m_ModelID = 200;
    wonHero.m_UID = 5;
    NPCReward unnamedHero;
    unnamedHero.m_ModelID = 200;
    EquipReward wonItem;
    wonItem.m_ModelID = 504;
    wonItem.m_UID = 6;
    const struct {
        const char* name;
        std::function<void()> add;
    } refused[] = {
        {"a hero of a held uid", [] { manager()->addHero(5, 200, 1, 1, 0); }},
        {"a hero of uid 0", [] { manager()->addHero(0, 200, 1, 1, 0); }},
        {"a given hero of a held uid", [] { manager()->addGivenHero(5, 200, 1, 0, 0); }},
        {"an item of a held uid", [] { manager()->addEquip(6, 504, 1); }},
        {"an item of uid 0", [] { manager()->addEquip(0, 504, 1); }},
        {"a won hero of a held uid", [&] { a.applyReward(&wonHero); }},
        {"a won hero without a uid", [&] { a.applyReward(&unnamedHero); }},
        {"a won item of a held uid", [&] { a.applyReward(&wonItem); }},
    };
    KindLog log;
    a.addObserver(&log);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        c.add();
        EXPECT_EQ(a.m_Heroes.size(), 1u);
        EXPECT_EQ(a.m_Equips.size(), 1u);
        while (a.m_Heroes.size() > 1)
            a.deleteNPC(a.m_Heroes.back());
        while (a.m_Equips.size() > 1)
            a.removeEquip(a.m_Equips.back());
    }
    EXPECT_EQ(a.m_Heroes[0]->m_ID, 100u);
    EXPECT_EQ(a.m_Equips[0]->m_ID, 501u);
    a.removeObserver(&log);
    EXPECT_TRUE(log.kinds.empty());
    EXPECT_EQ(logged("is 0 or held already; it is not added"), int(std::size(refused)));

    // The uids of the other kind are free. A given hero takes its model's default
    // quality, its rating and a level of at least 1, then its experience.
    EXPECT_NE(manager()->addEquip(5, 504, 1), nullptr);
    CharacterAttribute* given = manager()->addGivenHero(6, 100, 0, 2, 30);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->m_Level, 1u);
    EXPECT_EQ(given->getCurrentQuality(), ResourceManage::sharedResourceMange()->getDefaultNPCQuality(100));
    EXPECT_EQ(given->getCurrentQualityLevel(), 2u);
    EXPECT_EQ(given->m_Exp, 30u);
    EXPECT_EQ(a.getHero(6), given);
}

// An item's level is as wide wherever it comes in as in the player record: a new item a
// reply gives and a strengthening keep the level a reload keeps, past an int's range too.
TEST_F(AccountTest, AnItemsLevelIsKeptAsAReloadKeepsIt)
{
    GameAchievement& a = account();
    for (uint32_t level : {0u, 1u, 7u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(level);
        Json::Value player =
            json(R"({"equipments": [{"model_id": 501, "uid": 21, "level": )" + std::to_string(level) + "}]}");
        ASSERT_TRUE(manager()->updatePlayerData(&player));
        ASSERT_NE(a.getEquip(21), nullptr);
        const unsigned int reloaded = a.getEquip(21)->m_Level;
        EXPECT_EQ(reloaded, std::max(level, 1u));
        EquipAttribute* given = manager()->addEquip(22, 501, level);
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given->m_Level, reloaded);
        a.updateEquip(21, 3, 100);
        a.updateEquip(21, level, 100);
        EXPECT_EQ(a.getEquip(21)->m_Level, level);
        a.clearAllEquips();
    }
}

TEST_F(AccountTest, CampaignRecords)
{
    GameAchievement& a = account();
    EXPECT_FALSE(a.hasStageChallengeInfo(2, 3, 1));
    StageChallengeInfo& stage = a.getStageChallengeInfo(2, 3, 1);
    EXPECT_TRUE(a.hasStageChallengeInfo(2, 3, 1));
    EXPECT_EQ(stage.chapter, 2);
    EXPECT_EQ(stage.stage, 3);
    EXPECT_EQ(stage.difficulty, 1);
    stage.state = 3;
    EXPECT_EQ(a.getStageChallengeInfo(2, 3, 1).state, 3);
    StageChallengeInfo& chapter = a.getChapterChallengeInfo(2, 1);
    EXPECT_EQ(chapter.stage, 0);
    EXPECT_EQ(a.m_ChallengeInfos.count("2.0_1"), 1u);
    EXPECT_EQ(a.m_ChallengeInfos.count("2.3_1"), 1u);
}

TEST_F(AccountTest, ResetKeepsTheIdObserversAndLinks)
{
    const Json::Value player = json(kPlayer);
    manager()->updatePlayerData(&player);
    GameAchievement& a = account();
    a.m_PlayerId = 4242;
    a.m_PlayerName = "Morvessan";
    a.setEquipHeroRelation(1, 2);
    a.getStageChallengeInfo(1, 1, 0);
    a.m_UncheckedRewards.push_back(new JJDReward());
    a.setPlayerLevel(13);
    const std::string file = m_Folders->data() + "player_achievements.plist";
    ASSERT_TRUE(testsupport::writeFile(file, "<plist/>"));
    // Only the data folder's copy goes; one of the same name among the resources stays.
    const std::string bundled = m_Folders->writeResource("player_achievements.plist", "<plist/>");
    KindLog log;
    a.addObserver(&log);

    a.reset();
    EXPECT_EQ(a.m_PlayerId, 4242u);
    EXPECT_EQ(a.m_PlayerName, "");
    EXPECT_EQ(a.m_PowerValue, 30u);
    EXPECT_EQ(a.m_PlayerLevel, 1u);
    EXPECT_EQ(a.m_TongqianAmount, 0u);
    EXPECT_EQ(a.m_GroupsAttack, 0u);
    EXPECT_FLOAT_EQ(a.m_GroupsAttackPercent, 0.0f);
    EXPECT_TRUE(a.m_Heroes.empty());
    EXPECT_TRUE(a.m_Equips.empty());
    EXPECT_TRUE(a.m_BestHeroes.empty());
    EXPECT_TRUE(a.m_HeroFightOrder.empty());
    EXPECT_TRUE(a.m_ChallengeInfos.empty());
    EXPECT_TRUE(a.m_UncheckedRewards.empty());
    EXPECT_TRUE(a.m_NPCSouls.empty());
    EXPECT_FALSE(a.m_PlayerLevelUp);
    EXPECT_EQ(a.m_EquipHeroRelations.size(), 1u);
    EXPECT_FALSE(cc::CCFileUtils::sharedFileUtils()->isFileExist(file));
    EXPECT_TRUE(cc::CCFileUtils::sharedFileUtils()->isFileExist(bundled));
    EXPECT_TRUE(log.kinds.empty());
    a.notifyObservers(GameAchievement::kPower);
    EXPECT_EQ(log.kinds, Kinds{3});  // still registered
    a.removeObserver(&log);
}

} // namespace
