// The stand-in server stopped in the middle of the first battle and started again: the
// game tells the player once that the server cannot be reached, nothing is left blocking
// the screen but the tutorial's way back to the stage, and the battle taken again on that
// way after the server is back is won and taken.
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

    // Home, with one alert saying what is wrong (told once: no hint under it says it again),
    // no busy indicator, and the tutorial leading back to the stage from the campaign
    // button, as after a restart, rather than waiting for a result panel that never opens.
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{"无法连接服务器，请检查网络后再试"});
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    ASSERT_NE(spotlight(), nullptr) << "the tutorial let go of the screen";
    EXPECT_EQ(spotlight()->getHighlightNode(), home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 0);
    AlertControl* alert = nullptr;
    CCArray* children = director->getRunningScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count() && !alert; ++i)
        alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i));
    ASSERT_NE(alert, nullptr);
    tapNode(alert->getConfirmMenuItem());
    EXPECT_TRUE(alerts().empty());

    // The server back on its port and database: the spotlights lead the way to the battle
    // again (the campaign button, the first chapter, its first stage, setting out alone),
    // and the battle won this time is taken, with its victory panel and the tutorial
    // pointing at it.
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NE(followTutorialToFirstBattle(), nullptr);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
    EXPECT_NE(confirmGuideTip().find("滑动"), std::string::npos);
    GuideModel* guide = GuideModel::sharedModel();
    std::vector<std::string> lessons;
    ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
    ASSERT_NE(resultPanel<JiesuanWinControl>(), nullptr) << testing::PrintToString(alerts());
    EXPECT_EQ(guide->m_Step, 200);
    ASSERT_NO_FATAL_FAILURE(confirmVictory());
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

} // namespace
