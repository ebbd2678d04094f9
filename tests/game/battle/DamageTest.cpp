#include <gtest/gtest.h>

#include "BattleTest.h"
#include "GLTest.h"
#include "Helper/QuvUtils.h"

using namespace cc;
using namespace battletest;

namespace {

TEST(HitValue, FollowsTheFormulaInSinglePrecision)
{
    struct Case {
        float attack, defence, ratio, hit;
    };
    const Case cases[] = {
        {100, 50, 1.0f, 50},   // defence below 80 % of the attack: the difference
        {100, 80, 1.0f, 20},   // exactly 80 %: 100 x 0.16 x 100 / 80
        {100, 1000, 1.0f, 1},  // 1.6 truncated
        {10, 1000, 0.5f, 1},   // never below 1
        {0, 0, 1.0f, 1},
        {200, 50, 0.8f, 120},
        // Single-precision 0.8 and 0.16: the double constants would give 2 and 4.
        {10, 8, 1.0f, 1},
        {20, 16, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " against " << c.defence << " x " << c.ratio);
        EXPECT_EQ(QuvUtils::getHitValue(c.attack, c.defence, c.ratio), c.hit);
    }
    // A heal is the attack times the ratio, not rounded, whatever the defence.
    EXPECT_EQ(QuvUtils::getHitValue(-200, 50, 0.3f), -200 * 0.3f);
    EXPECT_EQ(QuvUtils::getHitValue(-200, 5000, 0.3f), -200 * 0.3f);
    EXPECT_NE(QuvUtils::getHitValue(-200, 0, 0.3f), -60.0f);
}

using HealthBarTest = BattleTest;

// The fill shrinks from the right: at a quarter only the left quarter is red, the rest
// shows the grey background.
TEST_F(HealthBarTest, RateCropsTheFillFromTheRight)
{
    HealthBar* bar = HealthBar::create(HealthBar::kHealthColorPlain);
    ASSERT_NE(bar, nullptr);
    bar->setPosition(CCPoint(100, 100));
    bar->setHealthRate(0.25f);
    EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().size.width, kBarWidth * 0.25f);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    bar->visit();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(102, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(108, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(112, 100), {128, 128, 128, 255}));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(138, 100), {128, 128, 128, 255}));
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(141, 100), {0, 0, 0, 0}));

    // Back to full, the whole bar is red again.
    bar->setHealthRate(1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    bar->visit();
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(138, 100), {255, 0, 0, 255}));
}

// A unit's bar shows on every hit and hides 3 s after the last one, fading for 1 s.
TEST_F(HealthBarTest, HidesThreeSecondsAfterTheLastHitThenFades)
{
    Character* unit = makeUnit(kPlain, CharacterAttribute::kCharacterEnemy);
    root->addChild(unit);
    setHealth(unit, 100, 100);
    HealthBar* bar = unit->getHealthBar();
    ASSERT_FALSE(bar->isVisible());
    auto run = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            unit->update(1.0f / 60);
            director->getScheduler()->update(1.0f / 60);
        }
    };
    unit->handleHit(Character::kHitSkill, 10, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getHealthRate(), 0.9f);
    run(2.0f);
    unit->handleHit(Character::kHitSkill, 10, true);
    run(2.9f);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isFading());
    EXPECT_EQ(bar->getOpacity(), 255);
    run(0.6f);
    EXPECT_TRUE(bar->isFading());
    EXPECT_LT(bar->getOpacity(), 255);
    EXPECT_LT(bar->getFill()->getDisplayedOpacity(), 255);  // the fade reaches the fill
    run(1.0f);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isFading());

    // Shown again after a fade, the bar is opaque.
    unit->handleHit(Character::kHitSkill, 10, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bar->getHealthRate(), 0.7f);
}

} // namespace
