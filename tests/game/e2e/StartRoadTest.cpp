// The start road and the whole main tutorial end to end, as a newcomer meets them on a fresh
// machine: the sample resource set written by its tool and nothing else, the stand-in game
// server on loopback with its own database, and the game's flow with its screens driven by
// touches (taps where the tutorial points, swipes in the battles), each screen drawn
// offscreen and read back.
#include "AccountStore.h"
#include "Flow/MainMenuControl.h"
#include "RoadFixture.h"

using namespace cc;
using namespace e2e;
using uitest::readPixel;

namespace {

class StartRoadTest : public RoadFixture {};

TEST_F(StartRoadTest, NewPlayerPlaysTheWholeTutorialBySwipesAndSignsInAgainAfterRestarts)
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
    ASSERT_NE(home->getMainMenuControl(), nullptr);
    CCNode* heroes = home->getMainMenuControl()->itemFor(MainMenuControlItem::kHero);
    ASSERT_NE(heroes, nullptr);
    const CCPoint middle = heroes->convertToWorldSpace(CCPoint(heroes->getContentSize().width / 2, heroes->getContentSize().height / 2));
    const int buttonX = int(middle.x), buttonY = int(middle.y);
    const testsupport::Pixel button = readPixel(buttonX, buttonY);
    EXPECT_TRUE(orange(button)) << button;
    bool nameDrawn = false;
    for (int x = 100; x < 200 && !nameDrawn; ++x)
        nameDrawn = readPixel(x, 936).r > 120;
    EXPECT_TRUE(nameDrawn);
    // The whole frame: the tutorial's spotlight shades the screen around the campaign button.
    drawFrame();
    EXPECT_LT(readPixel(buttonX, buttonY).r, button.r) << readPixel(buttonX, buttonY);

    GameScene* scene = followTutorialToFirstBattle();
    ASSERT_NE(scene, nullptr);
    ASSERT_NO_FATAL_FAILURE(winFirstBattle(scene));
    // Every sound the battle's units played or could play was decoded by the splash's
    // preload, none in the frame that built the battle nor later.
    EXPECT_FALSE(m_EffectsBeforeBattle.empty());
    EXPECT_EQ(loadedEffects(), m_EffectsBeforeBattle);
    const std::vector<std::string> taught = {"swipe right", "swipe up", "tap", "tap", "tap"};
    EXPECT_EQ(m_Lessons, taught);
    EXPECT_GT(m_Swipes, 0);
    ASSERT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
    // The after-battle view keeps the battle's last frame, dimmed: the field's grass darker
    // than it was drawn in the battle, wherever the line (with the lent hero, longer) left
    // grass showing among the frame's corners.
    CCArray* afterBattle = currentMenu<BattleCompleteLoadingMenu>()->getChildren();
    ASSERT_TRUE(afterBattle && afterBattle->count() > 0);
    render(static_cast<CCNode*>(afterBattle->objectAtIndex(0)));
    std::vector<testsupport::Pixel> corners;
    bool dimmedGrass = false;
    for (const CCPoint& at : {CCPoint(560, 300), CCPoint(80, 300), CCPoint(560, 700), CCPoint(80, 700)}) {
        const testsupport::Pixel dimmed = readPixel(int(at.x), int(at.y));
        corners.push_back(dimmed);
        dimmedGrass = dimmedGrass || (dimmed.g > dimmed.r && dimmed.g > dimmed.b && dimmed.g < m_Grass.g * 3 / 4);
    }
    EXPECT_TRUE(dimmedGrass) << testing::PrintToString(corners) << " from " << m_Grass;

    ASSERT_NO_FATAL_FAILURE(confirmVictory());
    // The tutorial leads the stage's recruit into the line, from the home button.
    const unsigned firstRecruit = sample::findStage(1, 1)->firstClearHero;
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 201);
    EXPECT_NE(spotlightText().find(sample::unitModel(firstRecruit)->name), std::string::npos) << spotlightText();
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(),
              currentMenu<MainMenu>()->getSystemMenu()->itemFor(SystemMenuItem::kHome)->getNormalImage());
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_NE(account->getBestHero(sample::findStage(1, 1)->firstClearHero), nullptr) << "the stage's first-win hero";
    EXPECT_GT(m_Road.copper, 0u);

    // The game closes and the server restarts on its database; the next start signs in.
    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    home = currentMenu<MainMenu>();
    render(home);
    EXPECT_TRUE(orange(readPixel(buttonX, buttonY))) << readPixel(buttonX, buttonY);
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_NE(account->getBestHero(sample::kStartingWarrior), nullptr);
    // The stage won before the restart: its hero and its copper are kept, and the tutorial
    // leads the recruit into the line again from the home button.
    EXPECT_NE(account->getBestHero(firstRecruit), nullptr);
    EXPECT_EQ(account->m_TongqianAmount, m_Road.copper);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(), home->getSystemMenu()->itemFor(SystemMenuItem::kHome)->getNormalImage());
    ASSERT_NO_FATAL_FAILURE(joinRecruit(firstRecruit));
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1000);

    // The second and third stages, each by the tutorial's way and won by swipes; the second
    // stage's recruit joins the line too.
    for (int section = 2; section <= sample::kTutorialStages; ++section) {
        SCOPED_TRACE(sample::findStage(1, section)->name);
        GameScene* battle = followTutorialToBattle(section);
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->getGameLayer()->getPlayerTeam()->getMembers()->count(),
                  GameDataManager::sharedManager()->m_GameAchievement->m_HeroFightOrder.size())
            << "every hero of the team in the line";
        ASSERT_NO_FATAL_FAILURE(winTutorialBattle(battle, section));
        ASSERT_NO_FATAL_FAILURE(confirmVictory(section));
        const unsigned recruit = sample::findStage(1, section)->firstClearHero;
        if (recruit && section < sample::kTutorialStages) {
            ASSERT_NO_FATAL_FAILURE(joinRecruit(recruit));
        }
    }
    // The tutorial is done, and no spotlight keeps the home menu's buttons asleep.
    EXPECT_TRUE(GuideModel::sharedModel()->m_MainFinished);
    EXPECT_EQ(spotlight(), nullptr);
    EXPECT_TRUE(flow()->getGuideHandler()->isAllGuideFinished());

    // Its end is the server's: after a restart no tutorial is left.
    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    EXPECT_TRUE(GuideModel::sharedModel()->m_MainFinished);
    EXPECT_EQ(spotlight(), nullptr);
    endGame();
    stopServer();
    {
        standin::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.open(m_Database, error)) << error;
        const std::optional<standin::Account> stored = store.accountById(m_Road.playerId);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->guideFinished);
        EXPECT_EQ(stored->guideStep, 19999) << "the main tutorial's last step";
        EXPECT_EQ(store.fightOrder(m_Road.playerId).size(), size_t(sample::kTutorialStages)) << "the starting hero and two recruits";
    }
    // Every file of the road came from the sample set.
    expectNoMissingFiles();
    expectNoLoadsInFrames();
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

} // namespace
