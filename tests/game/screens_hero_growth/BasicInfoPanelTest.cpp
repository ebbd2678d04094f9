/*
 * Checks the hero numbers panel. Each panel is read fresh from its layout file and added to the
 * main scene, filled through updateHeroInfo, and then judged by its labels, step badge, drawn
 * pixels, animated refresh and preview. Frames are driven by hand with tick(), and Listener counts
 * when the panel reports that a refresh has finished. The expected numbers assume that level n
 * needs 100·n experience and gives 100 + 10·(n−1) life.
 */
#include "HeroGrowthTestSupport.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "UI/SliderControl.h"

namespace growthtest {
namespace {

// Counts updateValueComplete calls, so a test can check that the responder is told exactly once
// per refresh.
class Listener : public HeroBasicInfoPanelResponder {
public:
    void updateValueComplete() override { ++told; }
    int told = 0;
};

class BasicInfoPanelTest : public HeroGrowthTest {
protected:
    // Each call builds a new panel. It is added to the main scene only when the layout read
    // succeeds, and null is returned otherwise.
    HeroBasicInfoPanel* panel()
    {
        HeroBasicInfoPanel* read =
            readScreenLayout<HeroBasicInfoPanel, HeroBasicInfoPanelLoader>("QUV_UIControl_HeroBasicInfo.ccbi", "panel");
        if (read)
            SceneManager::sharedManager()->getMainScene()->addChild(read);
        return read;
    }

    // Frames until the panel's refresh ends; the number of frames, or -1.
    int framesToSettle(HeroBasicInfoPanel* target)
    {
        // Counting from 1 makes the returned value the number of ticks taken. After 599 ticks
        // (about ten seconds at 60 per second) the refresh counts as never ending.
        for (int frame = 1; frame < 600; ++frame) {
            tick(1.0f / 60);
            if (!target->isRefreshing())
                return frame;
        }
        return -1;
    }
};

TEST_F(BasicInfoPanelTest, ShowsTheHeroWithItsStepBadgeAndBar)
{
    HeroBasicInfoPanel* shown = panel();
    ASSERT_NE(shown, nullptr);
    // Level 3 needs 300: 150 fills half of the 120-point bar from x = 90.
    shown->updateHeroInfo(addHero(1, kWarrior, 3, 2, 150));
    EXPECT_EQ(textOf(shown->getNameLabel()), "甲");
    EXPECT_EQ(textOf(shown->getLevelLabel()), "3");
    EXPECT_EQ(textOf(shown->getHPLabel()), "120");
    EXPECT_EQ(textOf(shown->getAttackLabel()), "30");
    EXPECT_EQ(textOf(shown->getDefenceLabel()), "14");
    EXPECT_EQ(textOf(shown->getEXPLabel()), "150/300");
    EXPECT_TRUE(shown->getQualityLevel()->isVisible());
    EXPECT_EQ(textOf(shown->getQualityLevel()->getChildByTag(1)), "2");
    // The half-filled bar runs from x = 90 to 150, so x = 100 is inside the fill and x = 200 is
    // past it.
    EXPECT_TRUE(nearPixel(drawnAt(100, 6), kBlue));
    EXPECT_TRUE(nearPixel(drawnAt(200, 6), kDarkGrey));

    // Step 0 hides the badge; at the level cap (none needed) the bar is full.
    shown->updateHeroInfo(addHero(2, kWarrior, 5, 0, 0));
    EXPECT_FALSE(shown->getQualityLevel()->isVisible());
    EXPECT_EQ(textOf(shown->getEXPLabel()), "0/0");
    // With the bar full, x = 200 is now inside the fill.
    EXPECT_TRUE(nearPixel(drawnAt(200, 6), kBlue));
}

// The responder hears of a refresh once, at its end, whether levels were gained or not.
TEST_F(BasicInfoPanelTest, AnimatedRefreshSettlesOnTheNewNumbersAndTellsOnce)
{
    const struct {
        int levelFrom, expFrom, levelTo, expTo;
    } cases[] = {{1, 50, 4, 120}, {2, 20, 2, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelTo);
        HeroBasicInfoPanel* shown = panel();
        Listener listener;
        shown->setResponder(&listener);
        // The uids 11 and 12 keep the two cases' heroes apart in the account.
        CharacterAttribute* hero = addHero(10 + c.levelFrom, kWarrior, c.levelFrom, 0, c.expFrom);
        shown->updateHeroInfo(hero);
        // The hero changes after it is first shown, so the refresh has old numbers to animate away
        // from.
        hero->updateCharacterLevelData(c.levelTo);
        hero->setExp(c.expTo);
        shown->animateRefreshHeroInfo(hero);
        // The responder must not be told before any frame has run.
        EXPECT_EQ(listener.told, 0);
        bool sawFullBar = false, sawLevelJump = false;
        std::string lastExp;
        for (int frame = 0; frame < 600 && shown->isRefreshing(); ++frame) {
            tick(1.0f / 60);
            const std::string exp = textOf(shown->getEXPLabel());
            // For example, "100/100" when starting from level 1: the old level's bar is shown
            // filled before the jump.
            sawFullBar |= exp == std::to_string(100 * c.levelFrom) + "/" + std::to_string(100 * c.levelFrom);
            sawLevelJump |= textOf(shown->getLevelLabel()) == std::to_string(c.levelTo);
            // Several levels gained show as one jump, never the levels between.
            if (c.levelTo > c.levelFrom + 1) {
                EXPECT_NE(textOf(shown->getLevelLabel()), std::to_string(c.levelFrom + 1));
            }
            lastExp = exp;
        }
        EXPECT_FALSE(shown->isRefreshing());
        EXPECT_EQ(listener.told, 1);
        EXPECT_EQ(sawFullBar, c.levelTo > c.levelFrom);
        EXPECT_TRUE(sawLevelJump);
        EXPECT_EQ(lastExp, std::to_string(c.expTo) + "/" + std::to_string(100 * c.levelTo));
        // For example, level 4 gives 100 + 30 = 130.
        EXPECT_EQ(textOf(shown->getHPLabel()), std::to_string(100 + 10 * (c.levelTo - 1)));
        EXPECT_EQ(shown->getShown().level, c.levelTo);
        EXPECT_EQ(shown->getShown().exp, c.expTo);
        shown->removeFromParentAndCleanup(true);
    }
}

// Each panel keeps its own clock: two refreshing at once take as long as one alone.
TEST_F(BasicInfoPanelTest, TwoPanelsRefreshAtTheirOwnPace)
{
    auto refreshing = [this](uint64_t uid) {
        HeroBasicInfoPanel* shown = panel();
        CharacterAttribute* hero = addHero(uid, kWarrior, 1, 0, 0);
        shown->updateHeroInfo(hero);
        hero->updateCharacterLevelData(2);
        hero->setExp(50);
        shown->animateRefreshHeroInfo(hero);
        return shown;
    };
    HeroBasicInfoPanel* alone = refreshing(1);
    const int aloneFrames = framesToSettle(alone);
    // Over a second of animation leaves room for a shared clock to show up as a faster or slower
    // finish.
    ASSERT_GT(aloneFrames, 60);
    HeroBasicInfoPanel* first = refreshing(2);
    HeroBasicInfoPanel* second = refreshing(3);
    EXPECT_EQ(framesToSettle(first), aloneFrames);
    // The second panel started together with the first and had the same ticks, so it must have
    // settled by then as well.
    EXPECT_FALSE(second->isRefreshing());
}

TEST_F(BasicInfoPanelTest, PreviewShowsGainsAndTheBarOfTheLevelReached)
{
    HeroBasicInfoPanel* shown = panel();
    shown->updateHeroInfo(addHero(1, kWarrior, 2, 0, 50));
    // Same level: no attack gained, +12 defence, the bar at 150 of 200.
    shown->showPreviewValueAnimation(110, 25, 24, 2, 0, 150, 200);
    EXPECT_FALSE(shown->getHPPreviewLabel()->isVisible());
    EXPECT_FALSE(shown->getAttackPreviewLabel()->isVisible());
    EXPECT_TRUE(shown->getDefencePreviewLabel()->isVisible());
    EXPECT_EQ(textOf(shown->getDefencePreviewLabel()), "+12");
    EXPECT_TRUE(shown->getPreviewExpSlider()->isVisible());
    // 150 of 200 fills three quarters of the preview bar.
    EXPECT_FLOAT_EQ(shown->getPreviewExpSlider()->getValue(), 0.75f);
    EXPECT_FALSE(shown->getLevelPreviewLabel()->isVisible());

    // A level higher: the preview bar is full and the two level labels take turns.
    shown->showPreviewValueAnimation(130, 40, 24, 3, 0, 10, 300);
    EXPECT_TRUE(shown->getHPPreviewLabel()->isVisible());
    EXPECT_EQ(textOf(shown->getHPPreviewLabel()), "+20");
    EXPECT_FLOAT_EQ(shown->getPreviewExpSlider()->getValue(), 1.0f);
    EXPECT_EQ(textOf(shown->getLevelPreviewLabel()), "3");
    // After 2.1 seconds of alternating, the preview level label is still shown and not fully
    // faded.
    tick(2.1f);
    EXPECT_TRUE(shown->getLevelPreviewLabel()->isVisible());
    EXPECT_GT(shown->getLevelPreviewLabel()->getOpacity(), 0);

    // Stopping hides every preview part and restores the level label's full opacity.
    shown->stopPreviewValueAnimation();
    EXPECT_FALSE(shown->getPreviewExpSlider()->isVisible());
    EXPECT_FALSE(shown->getLevelPreviewLabel()->isVisible());
    EXPECT_FALSE(shown->getHPPreviewLabel()->isVisible());
    EXPECT_EQ(shown->getLevelLabel()->getOpacity(), 255);
    // The blinking stopped: the labels stay as they are.
    tick(1.5f);
    EXPECT_EQ(shown->getLevelLabel()->getOpacity(), 255);
}

} // namespace
} // namespace growthtest
