// The stand-in server stopped in the middle of the first battle and started again: the
// game tells the player once that the server cannot be reached, nothing is left blocking
// the screen, and the next action after the server is back succeeds.
#include "RoadFixture.h"

using namespace cc;
using namespace e2e;

namespace {

class ServerGoneTest : public RoadFixture {};

TEST_F(ServerGoneTest, ServerStoppedMidBattleLeavesTheGameUsableAndTheNextActionAfterItsReturnSucceeds)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(signUp());
    GameScene* scene = followTutorialToFirstBattle();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(confirmGuideTip().find("滑动"), std::string::npos);

    // The server goes; the battle is played on to its end, whose result cannot be sent.
    stopServer();
    playBattleBySwipes(m_Lessons, [] { return SceneManager::sharedManager()->currentGameScene() == nullptr; });
    deliverAll();
    tick(2.0f);
    deliverAll();

    // Home, with one alert that says what is wrong, no busy indicator and no tutorial
    // spotlight waiting for a result panel that never opens.
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{"无法连接服务器，请检查网络后再试"});
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_TRUE(!spotlight() || spotlight()->getHighlightNode()) << spotlightText();
    AlertControl* alert = nullptr;
    CCArray* children = director->getRunningScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count() && !alert; ++i)
        alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i));
    ASSERT_NE(alert, nullptr);
    tapNode(alert->getConfirmMenuItem());
    EXPECT_TRUE(alerts().empty());

    // The server back on its port and database: the way to the battle is taken again (the
    // campaign button, the first chapter, its first stage, setting out alone), and the
    // battle won this time is taken, with its victory panel and the tutorial pointing at it.
    ASSERT_NO_FATAL_FAILURE(startServer());
    tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign));
    tick(1.0f);
    ASSERT_NE(panelOnHome<ChapterMapControl>(), nullptr) << "the campaign button is ignored";
    GuideModel* guide = GuideModel::sharedModel();
    for (GuideLocationType location : {int(ChapterMapControl::kGuideFirstChapter), int(ChapterInfoControl::kGuideFirstStage),
                                       int(FriendHelpTableControl::kGuideReinforcement)}) {
        CCNode* next = guide->getFocusNodeForLocation(location);
        ASSERT_NE(next, nullptr) << location;
        tapNode(next);
        deliverAll();
        tick(1.0f);
    }
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
    tick(1.0f / 60);
    tick(1.0f / 60);
    ASSERT_NE(SceneManager::sharedManager()->currentGameScene(), nullptr);
    confirmGuideTip();
    std::vector<std::string> lessons;
    ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
    ASSERT_NE(resultPanel<JiesuanWinControl>(), nullptr) << testing::PrintToString(alerts());
    EXPECT_EQ(guide->m_Step, 200);
    ASSERT_NO_FATAL_FAILURE(confirmVictory());
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

} // namespace
