// The start road and the first campaign stage end to end, as a newcomer meets them on a fresh
// machine: the sample resource set written by its tool and nothing else, the stand-in game
// server on loopback with its own database, and the game's flow with its screens driven by
// touches (taps where the tutorial points, swipes in the battle), each screen drawn offscreen
// and read back.
#include "RoadFixture.h"

using namespace cc;
using namespace e2e;
using uitest::readPixel;

namespace {

class StartRoadTest : public RoadFixture {};

TEST_F(StartRoadTest, NewPlayerSignsUpWinsTheFirstStageBySwipesAndSignsInAgainAfterARestart)
{
    startGame();
    SplashLoadingView* splash = shown<SplashLoadingView>();
    ASSERT_NE(splash, nullptr) << m_Log->text;
    EXPECT_FALSE(splash->getStartMenuItem()->isVisible());
    // The preloading shows its progress, then the start item.
    tick(1.0f / 60);
    EXPECT_TRUE(splash->getLoadingLabel()->isVisible());
    EXPECT_NE(std::string(splash->getLoadingLabel()->getString()).find("加载资源"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(signUp());
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home->getPlayerInfo(), nullptr);
    EXPECT_EQ(home->getPlayerInfo()->getPlayerNameLabel()->getString(), m_Road.nickname);
    // The home menu: the panel's first button (orange) and the player's bar along the top.
    render(home);
    const testsupport::Pixel button = readPixel(110, 360);
    EXPECT_TRUE(orange(button)) << button;
    bool nameDrawn = false;
    for (int x = 100; x < 200 && !nameDrawn; ++x)
        nameDrawn = readPixel(x, 936).r > 120;
    EXPECT_TRUE(nameDrawn);
    // The whole frame: the tutorial's spotlight shades the screen around the campaign button.
    drawFrame();
    EXPECT_LT(readPixel(110, 360).r, button.r) << readPixel(110, 360);

    GameScene* scene = followTutorialToFirstBattle();
    ASSERT_NE(scene, nullptr);
    ASSERT_NO_FATAL_FAILURE(winFirstBattle(scene));
    const std::vector<std::string> taught = {"swipe right", "swipe up", "tap", "tap", "tap"};
    EXPECT_EQ(m_Lessons, taught);
    EXPECT_GT(m_Swipes, 0);
    ASSERT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
    // The after-battle view keeps the battle's last frame, dimmed: the field's grass darker
    // than it was drawn in the battle.
    CCArray* afterBattle = currentMenu<BattleCompleteLoadingMenu>()->getChildren();
    ASSERT_TRUE(afterBattle && afterBattle->count() > 0);
    render(static_cast<CCNode*>(afterBattle->objectAtIndex(0)));
    const testsupport::Pixel dimmed = readPixel(560, 300);
    EXPECT_TRUE(dimmed.g > dimmed.r && dimmed.g > dimmed.b && dimmed.g < m_Grass.g * 3 / 4)
        << dimmed << " from " << m_Grass;

    ASSERT_NO_FATAL_FAILURE(confirmVictory());
    // The tutorial's way to the second stage starts again at the campaign button.
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1000);
    EXPECT_NE(spotlightText().find("第二关"), std::string::npos);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(),
              currentMenu<MainMenu>()->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_NE(account->getBestHero(sample::findStage(1, 1)->firstClearHero), nullptr) << "the stage's first-win hero";
    EXPECT_GT(m_Road.copper, 0u);

    // The game closes and the server restarts on its database; the next start signs in.
    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    home = currentMenu<MainMenu>();
    render(home);
    EXPECT_TRUE(orange(readPixel(110, 360))) << readPixel(110, 360);
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_NE(account->getBestHero(sample::kStartingWarrior), nullptr);
    // The stage won before the restart: its hero and its copper are kept, and the tutorial
    // leads from the campaign button to the second stage again.
    EXPECT_NE(account->getBestHero(sample::findStage(1, 1)->firstClearHero), nullptr);
    EXPECT_EQ(account->m_TongqianAmount, m_Road.copper);
    EXPECT_NE(spotlightText().find("第二关"), std::string::npos);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(), home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
    // On the chapter's stage list the first stage is passed and the second open.
    ASSERT_TRUE(tapSpotlight());
    ASSERT_TRUE(tapSpotlight());
    ChapterInfoControl* after = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->getRows().size(), 2u);
    EXPECT_GE(after->getRows()[0].m_State, int(StageChallengeInfo::kStatePassed));
    // Every file of the road came from the sample set.
    expectNoMissingFiles();
    expectNoLoadsInFrames();
    EXPECT_TRUE(alerts().empty());
}

} // namespace
