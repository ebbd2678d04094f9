/*
 * Tests for unit and equipment attributes. The fixture loads the model tables, builds units with
 * CharacterAttribute and items with EquipAttribute::create, and keeps both in owning vectors so
 * that TearDown releases them, units before items. The tests check the derived attack, defence and
 * health against worked numbers, and how group bonuses, hard mode, stars and worn items feed those
 * values. They also cover the two sort orders for heroes and for items, and the two-way link
 * between an equip slot and the items it holds. Each expectation reads the state left by the calls
 * before it, so the order of steps inside a test matters.
 */
#include <algorithm>
#include <memory>

#include "Data/CharacterAttribute.h"
#include "GameDataTest.h"
#include "host/Log.h"

using datafixtures::EquipBaseRecord;
using datafixtures::NpcBaseRecord;
using datafixtures::objTable;
using datafixtures::recordBytes;

namespace {

class AttributesTest : public DataTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the model tables are then loaded so that every unit() call
        // can find its model.
        DataTest::SetUp();
        loadModelTables();
    }

    // A loaded unit, owned by the test.
    CharacterAttribute* unit(unsigned int model, unsigned int level = 1,
                             CharacterAttribute::CharacterType type = CharacterAttribute::kCharacterHero)
    {
        // The unit is stored before it loads, so it is released in TearDown even if loading fails;
        // a failed load is reported but the pointer is still returned.
        m_Units.emplace_back(new CharacterAttribute(type, model, level));
        EXPECT_TRUE(m_Units.back()->loadFromObjFile(tables()));
        return m_Units.back().get();
    }

    EquipAttribute* item(unsigned int model, unsigned int level = 1)
    {
        // create returns nullptr for an unknown model, and that null is stored and returned as is,
        // so callers that may pass such a model check the result.
        m_Items.emplace_back(EquipAttribute::create(model, level));
        return m_Items.back().get();
    }

    // Tests write group bonuses straight into this shared record; the bonuses count only for a
    // unit set to fighting.
    static GameAchievement& account() { return *GameDataManager::sharedManager()->m_GameAchievement; }

    // Items after units: the tests' items outlive the units that wear them.
    std::vector<std::unique_ptr<EquipAttribute>> m_Items;
    std::vector<std::unique_ptr<CharacterAttribute>> m_Units;

    void TearDown() override
    {
        // Units are cleared first, matching the declaration order, so each unit leaves its slots
        // while the items it wears still exist.
        m_Units.clear();
        m_Items.clear();
        DataTest::TearDown();
    }
};

// Counts recomputations.
class CountingUnit : public CharacterAttribute {
public:
    using CharacterAttribute::CharacterAttribute;
    void updateAllValue() override
    {
        // The call is counted and then forwarded, so values stay correct while a test can check
        // that an operation triggered no recomputation.
        ++recomputed;
        CharacterAttribute::updateAllValue();
    }
    int recomputed = 0;
};

TEST_F(AttributesTest, LoadingFillsTheUnitFromItsModel)
{
    // The attribute dump is a debug trace: written at the debug level only.
    struct DebugLevel {
        const host::Log::Level before = host::Log::level();
        DebugLevel() { host::Log::setLevel(host::Log::Level::Debug); }
        // The previous level comes back in the destructor; holding the guard in a unique_ptr lets
        // debug.reset() end the debug level partway through the test.
        ~DebugLevel() { host::Log::setLevel(before); }
    };
    auto debug = std::make_unique<DebugLevel>();
    CharacterAttribute* hero = unit(100, 5);
    EXPECT_EQ(hero->m_Name, "Brenmoor");
    EXPECT_EQ(hero->m_SkillID, 7u);
    EXPECT_EQ(hero->m_SecondSkillID, 8u);
    EXPECT_EQ(hero->m_TextureID, 5u);
    EXPECT_EQ(hero->m_Description, "first");
    EXPECT_EQ(hero->m_DataModelID, 1u);
    EXPECT_EQ(hero->m_DefaultQuality, 2u);
    EXPECT_EQ(hero->getCurrentQuality(), 2);
    EXPECT_EQ(hero->getCurrentQualityLevel(), 0u);
    // Level 5: each value plus four steps of its growth.
    EXPECT_FLOAT_EQ(hero->m_DefaultHealth, 140.0f);
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 220.0f);
    EXPECT_FLOAT_EQ(hero->m_DefaultDefense, 60.0f);
    // With no additions the current values equal the level values, and current health starts full.
    EXPECT_EQ(hero->getCurrentHealthLimit(), 140u);
    EXPECT_EQ(hero->getCurrentAttack(), 220u);
    EXPECT_EQ(hero->getCurrentDefense(), 60u);
    EXPECT_EQ(hero->m_CurrentHealth, 140u);
    EXPECT_EQ(logged("CharacterID:100, DataModelID:1, Level:5"), 1);
    EXPECT_EQ(logged("Default Attack:220.000000"), 1);
    debug.reset();
    // The debug level has already been restored, so this reload writes no dump and the level-6
    // line is logged 0 times.
    hero->updateCharacterLevelData(6);
    EXPECT_EQ(logged("CharacterID:100, DataModelID:1, Level:6"), 0);

    CharacterAttribute unknown(CharacterAttribute::kCharacterEnemy, 999, 3);
    // An unknown model fails to load and logs once; the name stays empty, and the level of 3 given
    // to the constructor is kept.
    EXPECT_FALSE(unknown.loadFromObjFile(tables()));
    EXPECT_EQ(logged("get npcbase object failed,id: 999"), 1);
    EXPECT_EQ(unknown.m_Name, "");
    EXPECT_EQ(unknown.m_Level, 3u);
}

TEST_F(AttributesTest, HealthLimitByKindOfUnit)
{
    struct Case {
        CharacterAttribute::CharacterType type;
        unsigned int limit;
    };
    // Model 100 at level 1 has a health of 100; only the strong, elite and soldier kinds come out
    // with another limit, 1000, 500 and 300.
    const Case cases[] = {{CharacterAttribute::kCharacterEnemy, 100},       {CharacterAttribute::kCharacterStrongEnemy, 1000},
                          {CharacterAttribute::kCharacterEliteEnemy, 500},  {CharacterAttribute::kCharacterHero, 100},
                          {CharacterAttribute::kCharacterSoldier, 300},     {CharacterAttribute::kCharacterObstacle, 100},
                          {CharacterAttribute::kCharacterOtherPlayer, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(unit(100, 1, c.type)->getCurrentHealthLimit(), c.limit) << c.type;
}

TEST_F(AttributesTest, GroupBonusesApplyToFightingHeroesOnly)
{
    account().m_GroupsAttackPercent = 0.1f;
    account().m_GroupsAttack = 50;
    account().m_GroupsDefensePercent = 0.5f;
    account().m_GroupsDefense = 4;
    account().m_GroupsLifePercent = 0.1f;
    account().m_GroupsLife = 7;
    // The unit is created after the bonuses are set, and still shows its plain attack of 200 until
    // it is set to fighting.
    CharacterAttribute* hero = unit(100);
    hero->setAdditionDefense(10);
    hero->setAdditionHealthLimit(10);
    EXPECT_EQ(hero->getCurrentAttack(), 200u);
    hero->setFightState(true);
    EXPECT_TRUE(hero->isFighting());
    EXPECT_EQ(hero->getCurrentAttack(), 270u);  // 200 × 1.1 + 50
    // Defence: the percentage before the flat additions; health: after them.
    EXPECT_EQ(hero->getCurrentDefense(), 89u);        // (50 × 1.5 + 10) + 4
    EXPECT_EQ(hero->getCurrentHealthLimit(), 128u);   // (100 + 10) × 1.1 + 7
    hero->setFightState(false);
    EXPECT_EQ(hero->getCurrentAttack(), 200u);
}

TEST_F(AttributesTest, HardModeScalesAfterAdditionsAndRefillsHealth)
{
    // The ability of 150 acts as a percentage. Attack is (200 + 20) × 1.5 = 330 plus the group's
    // 50, giving 380; defence is 50 × 1.5 = 75; health is 100 × 1.5 = 150.
    config().m_SysConfig.Hard_Battle_Ability = 150;
    account().m_GroupsAttack = 50;
    CharacterAttribute* hero = unit(100);
    hero->setAdditionAttack(20);
    hero->setFightState(true);
    // Health is set low to show that turning hard mode on refills it to the new limit, and turning
    // it off sets it back to the normal limit of 100.
    hero->m_CurrentHealth = 10;
    hero->setHardMode(true);
    EXPECT_EQ(hero->getCurrentAttack(), 380u);  // (200 + 20) × 1.5 + 50
    EXPECT_EQ(hero->getCurrentDefense(), 75u);
    EXPECT_EQ(hero->getCurrentHealthLimit(), 150u);
    EXPECT_EQ(hero->m_CurrentHealth, 150u);
    hero->setHardMode(false);
    EXPECT_EQ(hero->m_CurrentHealth, 100u);
}

TEST_F(AttributesTest, SettersRecomputeOnlyWhatTheyFeed)
{
    CharacterAttribute* hero = unit(100);
    hero->m_AIDefenseBuff = 1.0f;  // takes effect at the next recomputation of defence
    hero->setAdditionAttack(5);
    EXPECT_EQ(hero->getCurrentAttack(), 205u);
    // Defence is still 50 although the buff was set, because setAdditionAttack recomputes attack
    // only.
    EXPECT_EQ(hero->getCurrentDefense(), 50u);
    hero->setDefaultAttack(300);
    EXPECT_EQ(hero->getCurrentAttack(), 305u);
    // The new default plus the addition of 5 gives 305, and defence is again left alone.
    EXPECT_EQ(hero->getCurrentDefense(), 50u);

    // A star with a 10 % bonus: updateQuality recomputes all three.
    HeroEvolve star;
    star.star = 2;
    star.add_percent = 0.1f;
    config().m_HeroLevel.Hero_Evolve_Table.push_back(star);
    // The row goes into the table and its address into the star lookup under star 2, which
    // updateQuality(4, 2) then reads for its 10 %.
    config().m_HeroEvolves[2] = &config().m_HeroLevel.Hero_Evolve_Table.back();
    hero->updateQuality(4, 2);
    EXPECT_EQ(hero->getCurrentQuality(), 4);
    EXPECT_EQ(hero->getCurrentQualityLevel(), 2u);
    EXPECT_FLOAT_EQ(hero->m_Quality.m_AddPercent, 0.1f);
    EXPECT_EQ(hero->getCurrentAttack(), 335u);        // 300 × 1.1 + 5
    EXPECT_EQ(hero->getCurrentDefense(), 110u);       // 50 × 1.1 × 2
    EXPECT_EQ(hero->getCurrentHealthLimit(), 110u);

    // A defence cut larger than the defence leaves 0, never a wrapped value.
    hero->m_AIDefenseBuff = 0.0f;
    hero->setAdditionSkillReduceDefense(1000);
    EXPECT_EQ(hero->getCurrentDefense(), 0u);

    // Group buffs multiply the level values and compound; a new level starts again.
    hero->updateGroupBuff(1.0f, 0.0f, 0.0f);
    // Starting from the default of 300 set above, each call with 1.0 doubles attack: 300, then
    // 600, then 1200. Reloading level 1 restores the model's 200.
    hero->updateGroupBuff(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 1200.0f);
    hero->updateCharacterLevelData(1);
    EXPECT_FLOAT_EQ(hero->m_DefaultAttack, 200.0f);
}

TEST_F(AttributesTest, LevelsStartAtOne)
{
    // Level 0 is raised to 1 both at construction and in updateCharacterLevelData.
    CharacterAttribute* hero = unit(100, 0);
    EXPECT_EQ(hero->m_Level, 1u);
    EXPECT_EQ(hero->getCurrentAttack(), 200u);
    hero->updateCharacterLevelData(0);
    EXPECT_EQ(hero->m_Level, 1u);
    EXPECT_EQ(hero->getCurrentHealthLimit(), 100u);
}

TEST_F(AttributesTest, ExperienceAndUpgradeMaterial)
{
    CharacterAttribute* hero = unit(100);
    hero->setExp(10);
    EXPECT_EQ(hero->getExperienceUp(), 40u);
    hero->stashCurrentEXPRation();
    // 10 experience of the 40 needed gives 10 / 40 = 0.25.
    EXPECT_FLOAT_EQ(hero->m_StashedEXPRation, 0.25f);
    hero->updateCharacterLevelData(2);  // no row for level 2
    EXPECT_EQ(hero->getExperienceUp(), 0u);
    hero->stashCurrentEXPRation();
    // When the level needs 0 experience, the stashed ratio is a full 1.0.
    EXPECT_FLOAT_EQ(hero->m_StashedEXPRation, 1.0f);

    EXPECT_FALSE(hero->isEXPHero());
    EXPECT_TRUE(unit(200)->isEXPHero());
    EXPECT_FALSE(hero->sholdConsumeForUpgrade());  // level 2
    CharacterAttribute* material = unit(200);
    // A fresh model-200 unit at level 1 is upgrade material until it is set to fighting; the first
    // hero, now at level 2 and of model 100, is not.
    EXPECT_TRUE(material->sholdConsumeForUpgrade());
    material->setFightState(true);
    EXPECT_FALSE(material->sholdConsumeForUpgrade());
}

TEST_F(AttributesTest, PreviewOfAModelNotOwned)
{
    CharacterAttribute preview(CharacterAttribute::kCharacterEnemy, 100, 9);
    // initAllAttribute is used without loadFromObjFile, yet it still fills the name, skill and
    // level-1 values, and keeps the level of 9 given to the constructor.
    preview.initAllAttribute();
    EXPECT_EQ(preview.m_Name, "Brenmoor");
    EXPECT_EQ(preview.m_SkillID, 7u);
    EXPECT_EQ(preview.getCurrentAttack(), 200u);
    EXPECT_EQ(preview.getCurrentDefense(), 50u);
    EXPECT_EQ(preview.getCurrentHealthLimit(), 100u);
    EXPECT_EQ(preview.m_Level, 9u);
    CharacterAttribute noCurve(CharacterAttribute::kCharacterEnemy, 300, 1);
    // Model 300 has no value curve, so its attack comes out as 0.
    noCurve.initAllAttribute();
    EXPECT_EQ(noCurve.getCurrentAttack(), 0u);
}

TEST_F(AttributesTest, BetterHeroAndHeroOrder)
{
    CharacterAttribute* a = unit(100, 3);
    CharacterAttribute* b = unit(100, 3);
    // Against nullptr a hero is always better; it is never better than itself, nor than a hero
    // whose keys are all equal.
    EXPECT_TRUE(a->isBetterThanAnother(nullptr));
    EXPECT_FALSE(a->isBetterThanAnother(a));
    EXPECT_FALSE(a->isBetterThanAnother(b));  // all keys equal
    b->setExp(5);
    // Extra experience at equal level makes b better, and raising a's quality to 3 then puts a
    // above b.
    EXPECT_TRUE(b->isBetterThanAnother(a));
    a->updateQuality(3, 0);
    EXPECT_TRUE(a->isBetterThanAnother(b));

    // Quality, star, level; then within a model experience and values, across models
    // the models' level-1 values.
    std::vector<CharacterAttribute*> heroes = {unit(200, 4), unit(100, 4), unit(100, 9), unit(100, 4), unit(300, 4)};
    heroes[3]->setExp(1);
    heroes.push_back(unit(100, 1));
    heroes.back()->updateQuality(5, 0);
    const std::vector<CharacterAttribute*> expected = {heroes[5], heroes[2], heroes[3], heroes[1], heroes[0], heroes[4]};
    // Each of the three rounds rotates the input, to show that the result does not depend on the
    // starting order; the reverse predicate must give exactly the reversed list.
    for (int round = 0; round < 3; ++round) {
        std::vector<CharacterAttribute*> sorted = heroes;
        std::rotate(sorted.begin(), sorted.begin() + round, sorted.end());
        std::sort(sorted.begin(), sorted.end(), CharacterAttribute::compCharacter);
        EXPECT_EQ(sorted, expected);
        std::sort(sorted.begin(), sorted.end(), CharacterAttribute::compCharacterReverse);
        EXPECT_EQ(sorted, std::vector<CharacterAttribute*>(expected.rbegin(), expected.rend()));
    }
    // Two distinct heroes with equal keys still have one fixed order.
    CharacterAttribute* twin = unit(100, 4);
    // twin and heroes[1] have the same model, level and experience, yet exactly one direction
    // returns true; comparing an object with itself is false, as std::sort requires.
    EXPECT_NE(CharacterAttribute::compCharacter(heroes[1], twin), CharacterAttribute::compCharacter(twin, heroes[1]));
    EXPECT_FALSE(CharacterAttribute::compCharacter(twin, twin));
    EXPECT_FALSE(CharacterAttribute::compCharacterReverse(twin, twin));
}

TEST_F(AttributesTest, EquipmentValueAndLevels)
{
    struct Case {
        unsigned int level;
        unsigned int value;
    };
    // Each level above 1 adds 2.5: level 5 gives 100 + 4 × 2.5 = 110, and level 11 gives 125.
    // Level 0 gives the level-1 value.
    for (const Case& c : {Case{1, 100}, Case{11, 125}, Case{0, 100}, Case{5, 110}}) {
        EquipAttribute* sword = item(501, c.level);
        ASSERT_NE(sword, nullptr);
        EXPECT_EQ(sword->m_Value, c.value) << c.level;
    }
    EquipAttribute* sword = item(501);
    EXPECT_EQ(sword->m_Name, "Sword");
    EXPECT_EQ(sword->m_EquipType, EquipAttribute::kEquipTypeWeapon);
    EXPECT_EQ(sword->m_Quality, 3);
    EXPECT_EQ(sword->m_BaseValue, 100u);
    EXPECT_EQ(sword->m_GrowthValue, 250u);
    sword->updateEquipValue(20, 999);  // the server's numbers, not recomputed
    EXPECT_EQ(sword->m_Level, 20u);
    EXPECT_EQ(sword->m_Value, 999u);

    // An unknown equipment model yields nullptr and logs once.
    EXPECT_EQ(EquipAttribute::create(777, 1), nullptr);
    EXPECT_EQ(logged("no equipment model 777"), 1);
}

TEST_F(AttributesTest, ItemsOfAnUnknownTypeSitInASlotOfTheirOwn)
{
    // The table's type byte is signed and may hold any value.
    CharacterAttribute* hero = unit(200);
    for (const int8_t type : {int8_t{0}, int8_t{4}, int8_t{-1}, int8_t{-128}, int8_t{127}}) {
        EquipBase model;
        model.id = 900;
        model.type = type;
        model.value = 40;
        EquipAttribute odd(model, 1);
        // The type is stored unchanged, including negative values and those outside the known
        // kinds.
        EXPECT_EQ(static_cast<int>(odd.m_EquipType), type);
        hero->m_EquipSlot.addEquip(&odd);
        // Each odd type gets a slot keyed by that type and adds nothing to attack, defence or
        // health.
        EXPECT_EQ(hero->m_EquipSlot.getEquip(odd.m_EquipType), &odd) << int{type};
        EXPECT_EQ(hero->m_EquipSlot.m_AttackAddition + hero->m_EquipSlot.m_DefenseAddition +
                      hero->m_EquipSlot.m_HealthAddition,
                  0u)
            << int{type};
        // The item is taken off on every pass, so the next type starts with empty slots.
        hero->m_EquipSlot.removeEquip(&odd);
    }
}

TEST_F(AttributesTest, WornItemsAddToTheirSlotsValue)
{
    CharacterAttribute* owner = unit(100);   // 501 and 502 are its exclusive weapon and armour
    CharacterAttribute* other = unit(200);
    owner->m_EquipSlot.addEquip(item(501));  // 100 × 1.2
    owner->m_EquipSlot.addEquip(item(502));  // 7 × 1.2 = 8.4
    owner->m_EquipSlot.addEquip(item(503));  // not exclusive
    EXPECT_EQ(owner->m_EquipSlot.m_AttackAddition, 120u);
    EXPECT_EQ(owner->m_EquipSlot.m_DefenseAddition, 8u);
    // 503 is not exclusive, so its 50 health is added unscaled.
    EXPECT_EQ(owner->m_EquipSlot.m_HealthAddition, 50u);
    // 200 + 120 = 320 attack, 50 + 8 = 58 defence and 100 + 50 = 150 health.
    EXPECT_EQ(owner->getCurrentAttack(), 320u);
    EXPECT_EQ(owner->getCurrentDefense(), 58u);
    EXPECT_EQ(owner->getCurrentHealthLimit(), 150u);
    other->m_EquipSlot.addEquip(item(501));
    // A unit that does not own the model gets the sword's plain 100.
    EXPECT_EQ(other->m_EquipSlot.m_AttackAddition, 100u);
    // The list holds the three items in the order they were put on; the copy of 501 worn by other
    // is not in it.
    EXPECT_EQ(owner->m_EquipSlot.getAllEquips(),
              (std::vector<EquipAttribute*>{m_Items[0].get(), m_Items[1].get(), m_Items[2].get()}));
}

TEST_F(AttributesTest, MovingAndReplacingItems)
{
    // Counting units are built directly, so the load result is not checked; they are still stored
    // in m_Units to keep the TearDown order.
    m_Units.emplace_back(new CountingUnit(CharacterAttribute::kCharacterHero, 200, 1));
    auto* a = static_cast<CountingUnit*>(m_Units.back().get());
    a->loadFromObjFile(tables());
    m_Units.emplace_back(new CountingUnit(CharacterAttribute::kCharacterHero, 200, 1));
    auto* b = static_cast<CountingUnit*>(m_Units.back().get());
    b->loadFromObjFile(tables());
    EquipAttribute* sword = item(501);
    a->m_EquipSlot.addEquip(sword);
    // Model 200 has 150 attack, and the sword adds its unscaled 100.
    EXPECT_EQ(a->getCurrentAttack(), 250u);
    EXPECT_EQ(sword->m_Wearer, a);

    // The same item again changes nothing and recomputes nothing.
    const int before = a->recomputed;
    a->m_EquipSlot.addEquip(sword);
    EXPECT_EQ(a->recomputed, before);

    // Moving it to b takes it off a first, and recomputes both.
    b->m_EquipSlot.addEquip(sword);
    EXPECT_EQ(a->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
    EXPECT_EQ(a->m_EquipSlot.m_AttackAddition, 0u);
    EXPECT_EQ(a->getCurrentAttack(), 150u);
    EXPECT_EQ(b->getCurrentAttack(), 250u);
    EXPECT_EQ(sword->m_Wearer, b);

    // A second weapon replaces the first, whose wearer is cleared.
    EquipAttribute* axe = item(504);
    b->m_EquipSlot.addEquip(axe);
    EXPECT_EQ(sword->m_Wearer, nullptr);
    // The axe adds 60 to b's 150.
    EXPECT_EQ(b->getCurrentAttack(), 210u);

    // Taking off an item worn elsewhere (or nowhere) still clears its wearer.
    a->m_EquipSlot.removeEquip(axe);
    EXPECT_EQ(axe->m_Wearer, nullptr);
    EXPECT_EQ(b->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), axe);

    b->m_EquipSlot.addEquip(item(503));
    // Removing everything clears the slots, brings attack back to 150 and clears the wearer of the
    // 503 item.
    b->m_EquipSlot.removeAllEquips();
    EXPECT_TRUE(b->m_EquipSlot.getAllEquips().empty());
    EXPECT_EQ(b->getCurrentAttack(), 150u);
    EXPECT_EQ(m_Items.back()->m_Wearer, nullptr);
}

TEST_F(AttributesTest, NoSlotOrItemOutlivesTheOther)
{
    CharacterAttribute* hero = unit(100);
    EquipAttribute* sword = item(501);
    EquipAttribute* ring = item(503);
    hero->m_EquipSlot.addEquip(sword);
    hero->m_EquipSlot.addEquip(ring);
    // An item that goes away leaves its wearer's slot.
    m_Items[0].reset();
    EXPECT_EQ(hero->m_EquipSlot.getEquip(EquipAttribute::kEquipTypeWeapon), nullptr);
    // A unit that goes away clears the wearer of what it wore.
    m_Units.clear();
    EXPECT_EQ(ring->m_Wearer, nullptr);
}

TEST_F(AttributesTest, CopiesOfUnitsWearNothingButKeepTheirValues)
{
    CharacterAttribute* hero = unit(100);
    EquipAttribute* sword = item(501);
    hero->m_EquipSlot.addEquip(sword);
    CharacterAttribute copy(*hero);
    // The copy's slot points at the copy and holds no items, yet the copied addition from the
    // sword keeps attack at 200 + 120 = 320, while the sword stays on the original.
    EXPECT_EQ(copy.m_EquipSlot.m_HostHero, &copy);
    EXPECT_TRUE(copy.m_EquipSlot.getAllEquips().empty());
    EXPECT_EQ(copy.getCurrentAttack(), 320u);
    copy.setAdditionAttack(10);  // the copied addition still counts
    EXPECT_EQ(copy.getCurrentAttack(), 330u);
    EXPECT_EQ(sword->m_Wearer, hero);
}

TEST_F(AttributesTest, EquipmentOrder)
{
    CharacterAttribute* hero = unit(200);
    EquipAttribute* worn = item(503);       // quality 1, worn
    EquipAttribute* best = item(504);       // quality 5
    EquipAttribute* levelled = item(501, 9);
    EquipAttribute* plain = item(501, 1);
    EquipAttribute* priced = item(501, 1);
    priced->updateSellPrice(10);
    hero->m_EquipSlot.addEquip(worn);
    // A worn item comes first, then higher quality, then higher level, and an item with a sell
    // price comes before an equal one without.
    const std::vector<EquipAttribute*> expected = {worn, best, levelled, priced, plain};
    std::vector<EquipAttribute*> items = {plain, priced, levelled, best, worn};
    std::sort(items.begin(), items.end(), EquipAttribute::compEquip);
    EXPECT_EQ(items, expected);
    std::sort(items.begin(), items.end(), EquipAttribute::compEquipReverse);
    EXPECT_EQ(items, std::vector<EquipAttribute*>(expected.rbegin(), expected.rend()));
    EquipAttribute* twin = item(501, 1);
    // Distinct items with equal keys are still ordered one way only, and an item never sorts
    // before itself.
    EXPECT_NE(EquipAttribute::compEquip(plain, twin), EquipAttribute::compEquip(twin, plain));
    EXPECT_FALSE(EquipAttribute::compEquip(twin, twin));
}

// Each rule takes its field whole (signed quality, unsigned fields up to their top bit)
// and only when every rule before it is even; the list sort agrees with the predicates.
TEST_F(AttributesTest, EquipmentOrderTakesEachFieldWholeAndInTurn)
{
    struct Fields {
        int quality;
        unsigned level, base, price, order;
    };
    // kTop sets only the top bit, so an unsigned field compared as signed would sort it the wrong
    // way.
    const unsigned kTop = 0x80000000u, kAll = 0xFFFFFFFFu;
    struct Case {
        Fields first, second;  // first sorts first
    } cases[] = {
        {{1, 0, 0, 0, 0}, {-1, kAll, kAll, kAll, kAll}},
        {{0x7FFFFFFF, 0, 0, 0, 0}, {-0x7FFFFFFF - 1, kAll, kAll, kAll, kAll}},
        {{-1, 0, 0, 0, 0}, {-2, kAll, kAll, kAll, kAll}},
        {{3, kTop, 0, 0, 0}, {3, kTop - 1, kAll, kAll, kAll}},
        {{3, 5, kAll, 0, 0}, {3, 5, kTop, kAll, kAll}},
        {{3, 5, 7, kTop, 0}, {3, 5, 7, 1, kAll}},
        {{3, 5, 7, 9, kAll}, {3, 5, 7, 9, kAll - 1}},
    };
    // Each field is written directly on a fresh 501 item, except the price, which goes through
    // updateSellPrice.
    auto set = [this](const Fields& f) {
        EquipAttribute* equip = item(501);
        equip->m_Quality = f.quality;
        equip->m_Level = f.level;
        equip->m_BaseValue = f.base;
        equip->updateSellPrice(f.price);
        equip->m_OrderValue = f.order;
        return equip;
    };
    std::vector<EquipAttribute*> all;
    for (const Case& c : cases) {
        EquipAttribute* first = set(c.first);
        EquipAttribute* second = set(c.second);
        // In each case the pair differs in one field only, and the second item holds the largest
        // values in every later field, so only that one field may decide the order.
        EXPECT_TRUE(EquipAttribute::compEquip(first, second)) << c.first.quality << " " << c.first.level;
        EXPECT_FALSE(EquipAttribute::compEquip(second, first)) << c.first.quality << " " << c.first.level;
        // The second item is pushed before the first, so the input list does not start out in
        // order.
        all.push_back(second);
        all.push_back(first);
    }
    CharacterAttribute* hero = unit(200);
    // The worn item has the lowest quality of all, so only the worn rule can bring it to the
    // front.
    EquipAttribute* worn = set({-5, 0, 0, 0, 0});
    hero->m_EquipSlot.addEquip(worn);
    all.push_back(worn);

    for (bool reverse : {false, true}) {
        std::vector<EquipAttribute*> expected = all, sorted = all;
        std::sort(expected.begin(), expected.end(),
                  reverse ? EquipAttribute::compEquipReverse : EquipAttribute::compEquip);
        // sortEquips must give the same list as std::sort with the matching predicate, with the
        // worn item first, or last when reversed.
        EquipAttribute::sortEquips(sorted, reverse);
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(sorted[reverse ? sorted.size() - 1 : 0], worn);
    }
}

} // namespace
