/*
 * Checks how autoSetAttackTarget hands an offered enemy to a unit's skills. In the first table a
 * fresh unit is given a lock, a special cooldown, invincibility or zero health, is offered an
 * enemy at a distance and angle, and the test checks which skill slot now holds a target. In the
 * second table a player team is built from a healer and plain members with set health, and the
 * test checks which members the healer's special skill gathers. It also checks that a later offer
 * does not grow a list that already holds targets.
 */
#include <gtest/gtest.h>

#include "Battle/Skill.h"
#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

using TargetsTest = BattleTest;

// Which of a unit's skills takes an offered enemy: the special one while the unit is
// ready, else the normal one, and neither while the special one waits for the lock.
TEST_F(TargetsTest, OffersGoToTheSpecialSkillFirst)
{
    // Which skill should hold a target after the offer; Neither means that neither slot holds one.
    enum class Taker { Special, Normal, Neither };
    struct Case {
        const char* name;
        unsigned int model;
        // Passed straight to autoSetAttackTarget. For the fighter, distance 100.9 is taken and 101
        // is not, and angle 0.5 is taken while 0.8 is not.
        float distance, angle;
        bool locked, specialCooling, invincible, dead;
        Taker taker;
    };
    const Case cases[] = {
        {"ready", kFighter, 50, 0.5f, false, false, false, false, Taker::Special},
        {"special cooling down", kFighter, 50, 0.5f, false, true, false, false, Taker::Normal},
        {"locked after acting", kFighter, 50, 0.5f, true, false, false, false, Taker::Neither},
        {"locked, special cooling", kFighter, 50, 0.5f, true, true, false, false, Taker::Neither},
        {"beyond the reach", kFighter, 101, 0, false, false, false, false, Taker::Neither},
        {"at the reach", kFighter, 100.9f, 0, false, false, false, false, Taker::Special},
        {"outside the cone", kFighter, 50, 0.8f, false, false, false, false, Taker::Neither},
        {"invincible", kFighter, 50, 0, false, false, true, false, Taker::Neither},
        {"dead", kFighter, 50, 0, false, false, false, true, Taker::Neither},
        {"normal skill only", kArcher, 50, 0.78f, false, false, false, false, Taker::Normal},
        {"no skill", kPlain, 50, 0, false, false, false, false, Taker::Neither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* unit = makeUnit(c.model, CharacterAttribute::kCharacterEnemy);
        Character* enemy = makeUnit(kPlain, CharacterAttribute::kCharacterHero);
        // The lock, cooldown, invincibility and health are all set before the offer, because the
        // offer is judged against them.
        if (c.locked)
            unit->restartSkillLock();
        if (c.specialCooling)
            unit->getSpecialSkill()->setColdTimeLeft(1);
        if (c.invincible)
            unit->handleInvincible();
        if (c.dead)
            setHealth(unit, 0, 100);
        unit->autoSetAttackTarget(enemy, c.distance, c.angle);
        Skill* special = unit->getSpecialSkill();
        Skill* normal = unit->getNormalSkill();
        // A model may lack a slot (kPlain has no skills, kArcher no special skill), so a null
        // skill counts as holding no target.
        EXPECT_EQ(special && special->hasTarget(), c.taker == Taker::Special);
        EXPECT_EQ(normal && normal->hasTarget(), c.taker == Taker::Normal);
        if (c.taker == Taker::Special) {
            EXPECT_TRUE(special->getTargets()->containsObject(enemy));
        }
    }
}

// A healing special skill gathers its own team's hurt: kind 16 the unit itself first,
// else the most hurt other member; kind 10 every hurt member.
TEST_F(TargetsTest, HealersGatherTheirHurtTeamMates)
{
    makeField();
    struct Case {
        const char* name;
        unsigned int healer;
        // Each entry is set as a unit's health with 100 as the second setHealth argument. For
        // example, in "most hurt other" {100, 40, 30, 100} the member with 30 is gathered, which
        // is index 2.
        std::vector<unsigned int> health;  // the healer's first
        std::vector<int> targets;          // member indexes
    };
    const Case cases[] = {
        {"hurt itself", kHealer, {50, 10, 100}, {0}},
        {"most hurt other", kHealer, {100, 40, 30, 100}, {2}},
        {"first of a tie", kHealer, {100, 30, 30}, {1}},
        {"nobody hurt", kHealer, {100, 100}, {}},
        {"every hurt member", kGroupHealer, {60, 100, 20, 99}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Team* team = new Team(field, Team::kPlayerTeamID);
        team->autorelease();
        team->addCharacter(makeUnit(c.healer, CharacterAttribute::kCharacterHero), parentNode(), CCPoint(100, 100));
        for (size_t i = 1; i < c.health.size(); ++i)
            team->addCharacter(makeUnit(kPlain, CharacterAttribute::kCharacterHero), parentNode(), CCPoint());
        for (size_t i = 0; i < c.health.size(); ++i)
            setHealth(member(team, unsigned(i)), c.health[i], 100);
        Character* healer = member(team, 0);
        // The enemy is offered at distance 500 and angle 3. The expected lists depend only on the
        // team's health.
        healer->autoSetAttackTarget(makeUnit(kPlain, CharacterAttribute::kCharacterEnemy), 500, 3);
        CCArray* targets = healer->getSpecialSkill()->getTargets();
        ASSERT_EQ(targets->count(), c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i)
            EXPECT_EQ(targets->objectAtIndex(unsigned(i)), member(team, unsigned(c.targets[i])));
        // With targets gathered, further offers add nothing.
        setHealth(member(team, 1), 1, 100);
        healer->autoSetAttackTarget(makeUnit(kPlain, CharacterAttribute::kCharacterEnemy), 500, 3);
        if (!c.targets.empty()) {
            EXPECT_EQ(targets->count(), c.targets.size());
        }
    }
}

} // namespace
