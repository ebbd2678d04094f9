#include <gtest/gtest.h>

#include "Battle/AIEffect.h"
#include "Battle/BattleLog.h"
#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

using HitsTest = BattleTest;

// Health stays within [0, limit]; a heal shows only the room it filled.
TEST_F(HitsTest, HitsAndHealsStayWithinTheLimit)
{
    struct Case {
        unsigned int before;
        int amount;
        unsigned int after;
        const char* number;  // "" for none
    };
    const Case cases[] = {
        {100, -50, 100, ""},    // at full health a heal changes nothing
        {70, -100, 100, "+30"}, // 30 below the limit
        {50, -20, 70, "+20"},   {100, 30, 70, "-30"}, {20, 50, 0, "-50"},
        {0, -50, 0, ""},        // the dead are neither healed
        {0, 30, 0, ""},         // nor hurt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " takes " << c.amount);
        Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
        root->addChild(unit);
        setHealth(unit, c.before, 100);
        unit->handleHit(Character::kHitSkill, c.amount, true);
        EXPECT_EQ(health(unit), c.after);
        const std::vector<std::string> numbers = floatingNumbers(unit);
        if (*c.number) {
            ASSERT_EQ(numbers.size(), 1u);
            EXPECT_EQ(numbers[0], c.number);
        } else {
            EXPECT_TRUE(numbers.empty());
        }
        EXPECT_EQ(unit->isDead(), c.after == 0 && c.before != 0);
        EXPECT_EQ(unit->getHealthBar()->isVisible(), c.before != 0);
    }
}

// A collision takes 10 % of the limit, truncated, once per hurt blink.
TEST_F(HitsTest, CollisionHurtsOncePerBlink)
{
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(200, 200));
    Team* standing = makeEnemyTeam(1, CCPoint(400, 400), 0);
    Character* hero = member(player, 0);
    Character* guard = member(standing, 0);
    setHealth(hero, 95, 95);
    setHealth(guard, 5, 95);
    player->run();
    hero->stop();
    guard->setMoveState(Character::kMoveStateRun);

    hero->handleCollision();
    guard->handleCollision();
    EXPECT_EQ(health(hero), 86u);
    EXPECT_EQ(health(guard), 0u);
    EXPECT_TRUE(hero->isHurt());
    EXPECT_TRUE(hero->getHealthBar()->isVisible());
    step(30);
    hero->handleCollision();  // during the blink
    EXPECT_EQ(health(hero), 86u);
    step(32);  // an action's first frame counts no time
    EXPECT_FALSE(hero->isHurt());
    EXPECT_EQ(hero->getBody()->getActionByTag(Character::kActionTagHurtBlink), nullptr);
    // After the blink the player's line runs again, a standing enemy stands, and the
    // dead one joins its team's dead.
    EXPECT_EQ(hero->getMoveState(), Character::kMoveStateRun);
    EXPECT_EQ(guard->getMoveState(), Character::kMoveStateStop);
    EXPECT_TRUE(standing->getDeadMembers()->containsObject(guard));
    hero->handleCollision();
    EXPECT_EQ(health(hero), 77u);
}

TEST_F(HitsTest, BombsFlameTrapsAndLightning)
{
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    root->addChild(unit);
    setHealth(unit, 95, 95);
    unit->handleBombHit(0.25f);
    EXPECT_EQ(health(unit), 72u);  // 23.75 truncated

    for (int i = 0; i < 3; ++i)
        unit->handleFlameTrap(0.3f, 0.1f, 1.0f);
    EXPECT_EQ(health(unit), 72u);
    unit->handleFlameTrap(0.3f, 0.1f, 1.0f);
    EXPECT_EQ(health(unit), 63u);
    unit->handleFlameTrap(0.3f, 0.1f, 1.0f);  // the timer started again
    EXPECT_EQ(health(unit), 63u);

    unit->handleLightingStroke(20);
    EXPECT_EQ(health(unit), 43u);
    ASSERT_NE(unit->getChildByTag(Character::kTagLightningStroke), nullptr);
    unit->handleLightingStroke(20);  // the stroke still plays: no damage
    EXPECT_EQ(health(unit), 43u);
    step(1);
    EXPECT_EQ(unit->getChildByTag(Character::kTagLightningStroke), nullptr);
    unit->handleLightingStroke(20);
    EXPECT_EQ(health(unit), 23u);
}

// AI steps at 80 %, 50 % and 20 % of health: the step that belongs to the share left
// takes over unless a step of its kind already runs; it ends after its time.
TEST_F(HitsTest, EnemiesTakeTheAIStepOfTheirHealth)
{
    auto aiStep = [](int kind, float life, float speed, float attack, float defence, float time) {
        AIInfo info;
        info.kind = kind;
        info.life_percent = life;
        info.add_speed = speed;
        info.add_attack = attack;
        info.add_defense = defence;
        info.last_time = time;
        return info;
    };
    config().m_AITable.m_AIInfos = {
        {aiStep(1, 0.8f, 0.5f, 0, 0, 3), aiStep(2, 0.5f, 0, 0.2f, 0, 3), aiStep(3, 0.2f, 0, 0, 0.5f, 3)},
        {aiStep(1, 0.8f, 0.5f, 0, 0, 3), aiStep(2, 0.5f, 0, 0.2f, 0, 3), aiStep(2, 0.2f, 0, 0.4f, 0, 3)},
    };
    makeField();
    Team* player = makePlayerTeam(1, CCPoint(100, 100));
    for (int list = 1; list <= 2; ++list) {
        SCOPED_TRACE(testing::Message() << "AI list " << list);
        Team* enemy = makeEnemyTeam(1, CCPoint(300, 300 + 100 * list), 1);
        enemy->getRushTable()->m_Ai = list;
        Character* unit = member(enemy, 0);
        setHealth(unit, 100, 100);
        unit->handleHit(Character::kHitSkill, 15, false);  // 85 %: no step qualifies
        EXPECT_EQ(unit->getAIEffect(), nullptr);
        unit->handleHit(Character::kHitSkill, 10, false);  // 75 %
        ASSERT_NE(unit->getAIEffect(), nullptr);
        EXPECT_EQ(unit->getAIEffect()->m_Kind, 1);
        EXPECT_FLOAT_EQ(unit->getAISpeedBonus(), 0.5f);
        unit->handleHit(Character::kHitSkill, 30, false);  // 45 %
        EXPECT_EQ(unit->getAIEffect()->m_Kind, 2);
        EXPECT_EQ(unit->getCharacterAttribute()->getCurrentAttack(), 60u);  // 50 raised by a fifth
        EXPECT_NE(unit->getChildByTag(Character::kTagAIStep), nullptr);
        step(1);
        EXPECT_NE(unit->getChildByTag(Character::kTagAIAura), nullptr);  // the angry step's aura
        step(60);
        unit->handleHit(Character::kHitSkill, 30, false);  // 15 %
        if (list == 1) {
            EXPECT_EQ(unit->getAIEffect()->m_Kind, 3);
            EXPECT_FLOAT_EQ(unit->getAIEffect()->m_Elapsed, 0);
            EXPECT_FLOAT_EQ(unit->getCharacterAttribute()->m_AIDefenseBuff, 0.5f);
        } else {
            // The same kind again does not restart the running step.
            EXPECT_EQ(unit->getAIEffect()->m_Kind, 2);
            EXPECT_NEAR(unit->getAIEffect()->m_Elapsed, 61.0f / 60, 1e-4);
            EXPECT_EQ(unit->getCharacterAttribute()->getCurrentAttack(), 60u);
        }
        step(200);
        EXPECT_TRUE(unit->getAIEffect()->m_Finished);
        EXPECT_FLOAT_EQ(unit->getAISpeedBonus(), 0);
        EXPECT_EQ(unit->getCharacterAttribute()->getCurrentAttack(), 50u);
        EXPECT_EQ(unit->getChildByTag(Character::kTagAIAura), nullptr);
    }
    // The player's units never take AI steps.
    Character* hero = member(player, 0);
    setHealth(hero, 100, 100);
    hero->handleHit(Character::kHitSkill, 60, false);
    EXPECT_EQ(hero->getAIEffect(), nullptr);
}

// Per-hit lines stay out of the log unless its detail switch is on.
TEST_F(HitsTest, PerHitLinesNeedTheDetailSwitch)
{
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    root->addChild(unit);
    setHealth(unit, 100, 100);
    unit->handleHit(Character::kHitSkill, 10, true);
    EXPECT_EQ(logged("受到伤害"), 0);
    BattleLog::setDetailEnabled(true);
    unit->handleHit(Character::kHitSkill, 10, true);
    BattleLog::setDetailEnabled(false);
    EXPECT_EQ(logged("角色:0,0, 受到伤害:2,10"), 1);
}

} // namespace
