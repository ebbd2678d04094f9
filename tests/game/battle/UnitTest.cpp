/*
 * Tests of single battle units on the BattleTest fixture. They cover how a unit is built from its
 * model and type, how slows and bonuses combine into one speed factor, and how velocity and facing
 * set each other. They also cover turning on queued points, z order and walk frames, the collision
 * point, and the buff, death, invincibility and skill-lock visuals. Tests that need a field or
 * team call makeField and a team helper and advance time with step(), which by the numbers below
 * is one 1/60 s frame per call. The others drive a lone unit from makeUnit directly.
 */
#include <gtest/gtest.h>

#include "Battle/Skill.h"
#include "BattleTest.h"

using namespace cc;
using namespace battletest;

namespace {

using UnitTest = BattleTest;

// The nodes a unit is built with: body, bar, skills and their indicator, by model and type.
TEST_F(UnitTest, IsBuiltWithItsBodyBarAndSkills)
{
    // The fighter model carries both skills; facing up selects the walk-up figure at texture x 0.
    Character* fighter = makeUnit(kFighter, CharacterAttribute::kCharacterHero, QUV_DIRECT_UP);
    CCSprite* body = fighter->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getZOrder(), Character::kBodyZOrder);
    // Non-obstacle bodies are anchored near their feet; an obstacle uses the centre instead, as
    // checked further down.
    EXPECT_TRUE(body->getAnchorPoint().equals(CCPoint(0.5f, 0.18f)));
    EXPECT_FLOAT_EQ(body->getTextureRect().origin.x, 0);  // the walk-up figure
    ASSERT_NE(fighter->getNormalSkill(), nullptr);
    ASSERT_NE(fighter->getSpecialSkill(), nullptr);
    EXPECT_FALSE(fighter->getNormalSkill()->isVisible());
    EXPECT_TRUE(fighter->getNormalSkill()->getPosition().equals(CCPoint(0, kBodyHeight / 3.5f)));
    ASSERT_NE(fighter->getReadyIndicator(), nullptr);
    EXPECT_FALSE(fighter->getReadyIndicator()->isVisible());
    HealthBar* bar = fighter->getHealthBar();
    EXPECT_EQ(bar->getZOrder(), Character::kHealthBarZOrder);
    EXPECT_FALSE(bar->isVisible());
    // The bar is shifted left by half its width so that it centres over the unit, and raised to
    // kBodyHeight / 1.2.
    EXPECT_TRUE(bar->getPosition().equals(CCPoint(-kBarWidth / 2.0f, kBodyHeight / 1.2f)));
    EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().origin.x, 80);  // the green fill of the player's side

    // A plain model has no skills, and so no ready indicator either.
    Character* plain = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy, QUV_DIRECT_DOWN);
    EXPECT_EQ(plain->getNormalSkill(), nullptr);
    EXPECT_EQ(plain->getSpecialSkill(), nullptr);
    EXPECT_EQ(plain->getReadyIndicator(), nullptr);
    EXPECT_FLOAT_EQ(plain->getBody()->getTextureRect().origin.x, 64);  // walking down
    EXPECT_FLOAT_EQ(plain->getHealthBar()->getFill()->getTextureRect().origin.x, 40);

    Character* obstacle = makeUnit(kPlain, CharacterAttribute::kCharacterObstacle);
    EXPECT_TRUE(obstacle->getBody()->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));

    // A skill whose row is missing is left out; a model without art still gets a body.
    Character* broken = makeUnit(kBroken, CharacterAttribute::kCharacterEnemy);
    EXPECT_EQ(broken->getNormalSkill(), nullptr);
    EXPECT_NE(broken->getSpecialSkill(), nullptr);
    // Purging the frame cache leaves the next unit without art; it must still get a body node, of
    // zero width.
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    Character* unseen = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    ASSERT_NE(unseen->getBody(), nullptr);
    EXPECT_FLOAT_EQ(unseen->getBody()->getContentSize().width, 0);
}

// The speed factor: slows multiply, the better of the item ratio and the skill bonus
// counts, and nothing sends a unit backwards.
TEST_F(UnitTest, SpeedFactorCombinesSlowsAndSpeedUps)
{
    struct Case {
        float ice, twine, skill, item, ai, factor;
    };
    // The rows fit (1 − ice)(1 − twine) × the larger of item and 1 + skill, × (1 + ai), with no
    // result below zero. For example, ice 0.2, skill 0.5, ai 0.2 gives 0.8 × 1.5 × 1.2 = 1.44. The
    // last two rows show that negative terms never multiply into a positive factor.
    const Case cases[] = {
        {0, 0, 0, 1.0f, 0, 1.0f},          {0, 0, 0.2f, 1.5f, 0, 1.5f},     {0, 0, 0.8f, 1.5f, 0, 1.8f},
        {0.5f, 0.5f, 0, 1.0f, 0, 0.25f},   {0, 0, 0, 1.0f, 0.5f, 1.5f},    {0.2f, 0, 0.5f, 1.0f, 0.2f, 1.44f},
        {1.5f, 0, 0, 1.0f, 0, 0.0f},       {1.5f, 1.5f, 0, 1.0f, 0, 0.0f}, {0, 0, -3.0f, -1.0f, -2.0f, 0.0f},
    };
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ice " << c.ice << " twine " << c.twine << " skill " << c.skill
                                        << " item " << c.item << " ai " << c.ai);
        unit->setIceSlow(c.ice);
        unit->setTwineSlow(c.twine);
        unit->setSkillSpeedBonus(c.skill);
        unit->setItemAdditionVelocityRatio(c.item);
        unit->setAISpeedBonus(c.ai);
        EXPECT_NEAR(unit->getVelocityAddPercent(), c.factor, 1e-6);
    }
}

// A follower walks at its leader's factor, whatever it carries itself.
TEST_F(UnitTest, FollowersTakeTheLeadersSpeedFactor)
{
    makeField();
    Team* team = makePlayerTeam(2, CCPoint(320, 400));
    Character* leader = member(team, 0);
    Character* follower = member(team, 1);
    follower->setTwineSlow(0.9f);
    // The follower's own 0.9 twine is ignored because it reads its leader's factor.
    EXPECT_FLOAT_EQ(follower->getVelocityAddPercent(), 1.0f);
    leader->setIceSlow(0.5f);
    EXPECT_FLOAT_EQ(follower->getVelocityAddPercent(), 0.5f);
    team->run();
    // Half the leader's 112 points per second gives 56.
    EXPECT_FLOAT_EQ(follower->getMoveSpeed(), 56);
    const CCPoint before = follower->getPosition();
    step(60);
    // Sixty frames make one second, so the follower covers 56 points.
    EXPECT_NEAR(follower->getPositionY() - before.y, 56, 0.01);
}

TEST_F(UnitTest, VelocityFacesTheUnitAndRunSetsItFromTheDirection)
{
    struct Case {
        CCPoint velocity;
        QUV_DIRECT facing;
    };
    // Across these rows, an x of 0.2 picks left or right even against y = 50, while an x of 0.05
    // leaves the vertical sign to decide.
    const Case cases[] = {{CCPoint(0.05f, -0.05f), QUV_DIRECT_DOWN}, {CCPoint(0.2f, 0), QUV_DIRECT_RIGHT},
                          {CCPoint(-0.2f, 50), QUV_DIRECT_LEFT},     {CCPoint(0, 0.2f), QUV_DIRECT_UP},
                          {CCPoint(0, 0), QUV_DIRECT_UP},            {CCPoint(0, -3), QUV_DIRECT_DOWN}};
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy, QUV_DIRECT_DOWN);
    for (const Case& c : cases) {
        unit->setVelocity(c.velocity);
        EXPECT_EQ(unit->getDirect(), c.facing) << c.velocity.x << ", " << c.velocity.y;
    }

    unit->setDirect(QUV_DIRECT_LEFT, false);
    // Running at 100 while facing left gives (-100, 0); the item ratio of 1.5 then scales this to
    // (-150, 0).
    unit->run(100);
    EXPECT_TRUE(unit->getOriginalVelocity().equals(CCPoint(-100, 0)));
    EXPECT_EQ(unit->getMoveState(), Character::kMoveStateRun);
    unit->setItemAdditionVelocityRatio(1.5f);
    EXPECT_TRUE(unit->getVelocity().equals(CCPoint(-150, 0)));
    EXPECT_FLOAT_EQ(unit->getMoveSpeed(), 150);
    unit->setPosition(CCPoint(100, 100));
    unit->move(0.1f);
    // 0.1 s at -150 moves x from 100 to 85.
    EXPECT_TRUE(unit->getPosition().equals(CCPoint(85, 100)));

    unit->stop();
    EXPECT_TRUE(unit->getOriginalVelocity().equals(CCPoint(0, 0)));
    EXPECT_EQ(unit->getMoveState(), Character::kMoveStateStop);
    // A stopped unit keeps its position when moved.
    unit->move(0.1f);
    EXPECT_TRUE(unit->getPosition().equals(CCPoint(85, 100)));

    // A direction outside 1 to 4 leaves the velocity as it was but still runs.
    Character* lost = Character::create(static_cast<QUV_DIRECT>(0));
    lost->setVelocity(CCPoint(0, 0));
    lost->run(100);
    EXPECT_TRUE(lost->getOriginalVelocity().equals(CCPoint(0, 0)));
    EXPECT_EQ(lost->getMoveState(), Character::kMoveStateRun);
}

// A unit that reaches a queued point stands exactly on it and turns; the rest of that
// frame's step is lost.
TEST_F(UnitTest, TurnsExactlyOnAQueuedPoint)
{
    makeField();
    Team* team = makePlayerTeam(1, CCPoint(100, 100));
    Character* unit = member(team, 0);
    team->run();  // 112 points per second up
    unit->getTurnQueue().push_back({CCPoint(100, 111), QUV_DIRECT_RIGHT});
    // Four frames at 112 / 60 ≈ 1.87 each reach about 107.5, still short of the turn point.
    step(4);
    EXPECT_EQ(unit->getDirect(), QUV_DIRECT_UP);
    EXPECT_LT(unit->getPositionY(), 109.5f);
    step(1);  // 109.33 would be 1.67 short, within this frame's step of 1.87
    EXPECT_TRUE(unit->getPosition().equals(CCPoint(100, 111)));
    EXPECT_EQ(unit->getDirect(), QUV_DIRECT_RIGHT);
    EXPECT_TRUE(unit->getTurnQueue().empty());
    // After the turn, the same 112 speed points right.
    EXPECT_TRUE(unit->getOriginalVelocity().equals(CCPoint(112, 0)));
    step(1);
    // One frame to the right adds 112 / 60 to x, and y stays on the turn point.
    EXPECT_NEAR(unit->getPositionX(), 100 + 112.0f / 60, 1e-4);
    EXPECT_FLOAT_EQ(unit->getPositionY(), 111);
}

// Turning sets the walk and the z order; right is the left walk mirrored; a dead unit
// keeps its last frame.
TEST_F(UnitTest, TurningSetsTheWalkAndTheZOrder)
{
    makeField();
    Team* player = makePlayerTeam(2, CCPoint(200, 200));
    Team* enemy = makeEnemyTeam(2, CCPoint(400, 400), 1, QUV_DIRECT_UP);
    Character* unit = member(player, 1);
    // The second member of the player's line has base 22, one above the leader's 21.
    EXPECT_EQ(unit->getZBase(), 22);

    unit->setDirect(QUV_DIRECT_RIGHT, false);
    // Facing right reuses the left walk frame at texture x 128, mirrored; passing false starts no
    // walk action.
    EXPECT_TRUE(unit->getBody()->isFlipX());
    EXPECT_FLOAT_EQ(unit->getBody()->getTextureRect().origin.x, 128);  // "Walk_Left_1"
    EXPECT_EQ(unit->getBody()->getActionByTag(Character::kActionTagWalk), nullptr);
    unit->setDirect(QUV_DIRECT_LEFT, true);
    EXPECT_FALSE(unit->getBody()->isFlipX());
    EXPECT_NE(unit->getBody()->getActionByTag(Character::kActionTagWalk), nullptr);

    unit->setDirect(QUV_DIRECT_DOWN, true);
    // Facing down sets the z order to 57 minus the base, so 22 becomes 35; facing up restores the
    // base.
    EXPECT_EQ(unit->getZOrder(), 57 - 22);
    unit->setDirect(QUV_DIRECT_UP, true);
    EXPECT_EQ(unit->getZOrder(), 22);
    member(enemy, 1)->setDirect(QUV_DIRECT_DOWN, true);
    // For this enemy member the expected value is 25 − 6.
    EXPECT_EQ(member(enemy, 1)->getZOrder(), 25 - 6);

    unit->setDirect(QUV_DIRECT_LEFT, false);
    // Zero health makes the unit dead, so the turn below starts no walk and keeps the left frame.
    setHealth(unit, 0, 100);
    unit->setDirect(QUV_DIRECT_DOWN, true);
    EXPECT_EQ(unit->getBody()->getActionByTag(Character::kActionTagWalk), nullptr);
    EXPECT_FLOAT_EQ(unit->getBody()->getTextureRect().origin.x, 128);  // still the last frame
}

TEST_F(UnitTest, CollisionPointLeadsInTheDirectionOfTravel)
{
    struct Case {
        QUV_DIRECT dir;
        bool running;
        CCPoint point;
    };
    // A running unit's point leads its position by 4.8 up, 6 down and 8 sideways; a stopped unit
    // reports its own position.
    const Case cases[] = {{QUV_DIRECT_UP, true, CCPoint(100, 104.8f)},   {QUV_DIRECT_DOWN, true, CCPoint(100, 94)},
                          {QUV_DIRECT_RIGHT, true, CCPoint(108, 100)},   {QUV_DIRECT_LEFT, true, CCPoint(92, 100)},
                          {QUV_DIRECT_RIGHT, false, CCPoint(100, 100)}};
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    unit->setPosition(CCPoint(100, 100));
    for (const Case& c : cases) {
        unit->setDirect(c.dir, false);
        unit->setMoveState(c.running ? Character::kMoveStateRun : Character::kMoveStateStop);
        const CCPoint at = unit->getCollisionPosition();
        EXPECT_NEAR(at.x, c.point.x, 1e-4) << c.dir;
        EXPECT_NEAR(at.y, c.point.y, 1e-4) << c.dir;
    }
    CCRect rect;
    unit->getCollisionRect(rect);
    // The rect is 16 wide and centred on x 100; it spans y 95.2 to 104.8, ending at the up-facing
    // collision point.
    EXPECT_FLOAT_EQ(rect.origin.x, 92);
    EXPECT_FLOAT_EQ(rect.origin.y, 95.2f);
    EXPECT_FLOAT_EQ(rect.size.width, 16);
    EXPECT_FLOAT_EQ(rect.size.height, 9.6f);
}

// Buffs start once, end by kind; death plays once and reports the unit dead once;
// invincibility fades the body in over 3 s.
TEST_F(UnitTest, BuffDeathAndInvincibilityVisuals)
{
    makeField();
    Team* team = makePlayerTeam(2, CCPoint(200, 200));
    Character* unit = member(team, 0);
    // With 3, both the shield and the sword show, and the shield takes tag 1.
    unit->playBuffAnimation(3);
    EXPECT_TRUE(unit->getShieldSprite()->isVisible());
    EXPECT_TRUE(unit->getSwordSprite()->isVisible());
    EXPECT_EQ(unit->getShieldSprite()->getTag(), 1);
    unit->getShieldSprite()->setVisible(false);
    // A buff already marked by its tag is not started again, so the hidden shield stays hidden.
    unit->playBuffAnimation(3);  // already playing: untouched
    EXPECT_FALSE(unit->getShieldSprite()->isVisible());
    unit->getCharacterAttribute()->setAdditionAttack(30);
    // With 2, the attack addition is cleared and the sword is hidden and untagged, while the
    // shield keeps its tag.
    unit->resetAddition(2);
    EXPECT_EQ(unit->getCharacterAttribute()->m_AdditionAttack, 0u);
    EXPECT_FALSE(unit->getSwordSprite()->isVisible());
    EXPECT_EQ(unit->getSwordSprite()->getTag(), 0);
    EXPECT_EQ(unit->getShieldSprite()->getTag(), 1);
    unit->setItemAdditionVelocityRatio(1.5f);
    // With 4, the item speed ratio goes back to 1.0.
    unit->resetAddition(4);
    EXPECT_FLOAT_EQ(unit->getItemAdditionVelocityRatio(), 1.0f);

    Character* dying = member(team, 1);
    dying->playDeadAnimation();
    // A second call while dying must not queue the unit twice.
    dying->playDeadAnimation();
    // Forty frames, about 0.67 s, cover the 0.5 s animation, after which the unit sits in the
    // team's dead list.
    step(40);  // the 0.5 s death animation
    ASSERT_EQ(team->getDeadMembers()->count(), 1u);
    EXPECT_EQ(team->getDeadMembers()->objectAtIndex(0), dying);
    // Calling the finish handler again adds no duplicate.
    dying->deadAnimationDidFinished();
    EXPECT_EQ(team->getDeadMembers()->count(), 1u);

    unit->handleInvincible();
    EXPECT_TRUE(unit->isInvincible());
    // Invincibility starts the body fully transparent.
    EXPECT_EQ(unit->getBody()->getOpacity(), 0);
    step(90);
    // At 90 frames, halfway through the 3 s fade, opacity is about half of 255.
    EXPECT_NEAR(unit->getBody()->getOpacity(), 127, 2);
    // After 181 frames in all, more than 3 s have passed, so invincibility ends at full opacity.
    step(91);
    EXPECT_FALSE(unit->isInvincible());
    EXPECT_EQ(unit->getBody()->getOpacity(), 255);
}

} // namespace

namespace {

// A ready special skill shows its indicator; after a skill acted the unit's skills wait
// for the 2 s lock.
TEST_F(UnitTest, SkillLockAndReadyIndicator)
{
    Character* unit = makeUnit(kFighter, CharacterAttribute::kCharacterEnemy);
    // update is driven by hand here, without a field or step().
    root->addChild(unit);
    unit->update(1.0f / 60);
    // A fresh unit's special skill is ready, so its indicator shows after one update.
    EXPECT_TRUE(unit->getReadyIndicator()->isVisible());
    unit->getReadyIndicator()->setVisible(false);
    // Restarting the lock makes every skill wait 2 s, which is 120 frames at 1/60 s.
    unit->restartSkillLock();
    EXPECT_FALSE(unit->isSkillReady());
    for (int i = 0; i < 119; ++i)
        unit->update(1.0f / 60);
    // After 119 frames the lock still holds, and the hand-hidden indicator stays hidden.
    EXPECT_FALSE(unit->isSkillReady());
    EXPECT_FALSE(unit->getReadyIndicator()->isVisible());
    unit->update(1.0f / 60);
    unit->update(1.0f / 60);
    // After 121 updates in all, the lock has run out, nothing is left on it, and the indicator
    // shows again.
    EXPECT_TRUE(unit->isSkillReady());
    EXPECT_FLOAT_EQ(unit->getSkillLockLeft(), 0);
    EXPECT_TRUE(unit->getReadyIndicator()->isVisible());
}

} // namespace
