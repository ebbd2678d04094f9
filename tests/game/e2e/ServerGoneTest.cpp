// The stand-in server stopped in the middle of the first battle and started again: the
// game tells the player once that the server cannot be reached, nothing is left blocking
// the screen but the tutorial's way back to the stage, and the battle taken again on that
// way after the server is back is won and taken.
#include "RoadFixture.h"
#include "Flow/MainMenuControl.h"
#include "Screens/Social/RewardTableControl.h"

using namespace cc;
using namespace e2e;

namespace {

class ServerGoneTest : public RoadFixture {
protected:
    // The spotlight, once its screen has settled, tapped where it points when its words
    // name what the player expects.
    bool tapSpotlightSaying(const std::string& words)
    {
        tick(1.0f);
        return spotlightText().find(words) != std::string::npos && tapSpotlight();
    }
};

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

// The second stage's finish goes out and its answer never comes (the server stalls past the
// client's patience, and takes the request later): the client cannot know whether the stage
// was won, so once the server answers again it fetches what the server holds. The tutorial,
// which led back to the stage, goes on: the stage won again gives only the recruit's soul,
// and the recruit's way finds the recruit the server gave the first time, its place in the
// team lit and its button under the spotlight, on to the third stage's way.
TEST_F(ServerGoneTest, AStageFinishTakenAfterItsAnswerWasLostLeavesTheTutorialGoingOn)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    ASSERT_NO_FATAL_FAILURE(joinRecruit(sample::findStage(1, 1)->firstClearHero));
    GameScene* battle = followTutorialToBattle(2);
    ASSERT_NE(battle, nullptr);

    // The server stalls: the finish goes out, and no answer comes back.
    m_Front->holdRequests(true);
    std::vector<std::string> lessons;
    playBattleBySwipes(lessons, [] { return SceneManager::sharedManager()->currentGameScene() == nullptr; });
    deliverAll();
    tick(2.0f);
    deliverAll();
    ASSERT_TRUE(GameStateModel::sharedModel()->isLevelPassed()) << "the second stage is lost";
    ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(resultPanel<JiesuanWinControl>(), nullptr);
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1000) << "the tutorial leads back to the stage";
    const unsigned recruit = sample::findStage(1, 2)->firstClearHero;
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->getBestHero(recruit), nullptr) << "nobody told the client of the recruit";

    // The server gets to what it held: the finish is taken, and the recruit given.
    bool finishHeld = false;
    for (const standin::ServerRequest& call : m_Front->takeHeldRequests()) {
        finishHeld = finishHeld || call.method == "DELETE";
        m_Game->handle(call);
    }
    EXPECT_TRUE(finishHeld);
    m_Front->holdRequests(false);
    dismissAlerts();

    // The way to the stage again, as the tutorial leads; the server answers, and what it
    // holds comes back with it, the recruit among it.
    const std::vector<std::string> way = {"征战", "第一章", sample::findStage(1, 2)->name, "「助战」"};
    for (const std::string& words : way)
        ASSERT_TRUE(tapSpotlightSaying(words)) << words << ": " << spotlightText();
    tick(1.0f / 60);
    tick(1.0f / 60);
    battle = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(battle, nullptr) << testing::PrintToString(alerts());
    EXPECT_NE(account->getBestHero(recruit), nullptr) << "what the server holds was fetched";
    ASSERT_NO_FATAL_FAILURE(winTutorialBattle(battle, 2));
    ASSERT_NO_FATAL_FAILURE(confirmVictory(2));
    // Won again, the stage gives the recruit's soul; its way leads the recruit the server
    // gave into the line, every spotlight on a live button, and on to the third stage.
    ASSERT_NO_FATAL_FAILURE(joinRecruit(recruit));
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1300);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

// The recruit's way finds no hero ready (the recruit was put in the line elsewhere), and
// its fetch of the record finds the server gone: the way waits with nothing lit and every
// button answering. The server back (the recruit out of the line again), the player opens
// a campaign battle by hand: no spotlight comes over the battle, which is played by swipes
// to its result panel; home again, the way is led again from the home button, to the
// recruit, and on to the third stage's way.
TEST_F(ServerGoneTest, ABattleOpenedWhileARecruitsWayWaitsForTheRecordIsPlayedToItsResult)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    ASSERT_NO_FATAL_FAILURE(joinRecruit(sample::findStage(1, 1)->firstClearHero));
    GameScene* battle = followTutorialToBattle(2);
    ASSERT_NO_FATAL_FAILURE(winTutorialBattle(battle, 2));
    ASSERT_NO_FATAL_FAILURE(confirmVictory(2));
    const unsigned recruit = sample::findStage(1, 2)->firstClearHero;
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    ASSERT_NE(account->getBestHero(recruit), nullptr);
    const uint64_t recruitUid = account->getBestHero(recruit)->m_UID;
    auto setLine = [recruitUid](bool withRecruit) {
        return [recruitUid, withRecruit](standin::AccountStore& store, uint64_t id) {
            std::vector<uint64_t> line = store.fightOrder(id);
            line.erase(std::remove(line.begin(), line.end(), recruitUid), line.end());
            if (withRecruit)
                line.push_back(recruitUid);
            store.setFightOrder(id, line);
        };
    };
    // The recruit put in the line on another device; the game starts again on that record.
    ASSERT_NO_FATAL_FAILURE(restartWithStoreChanged(setLine(true)));
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1201);
    EXPECT_EQ(GameDataManager::sharedManager()->getReadyHeroCount(), 0);

    // The server goes once the home menu has its answers, and takes the recruit out of the
    // line meanwhile: home, as the tutorial points, finds no recruit, and its fetch of the
    // record no server.
    deliverAll();
    stopServer();
    ASSERT_NO_FATAL_FAILURE(changeStore(setLine(false)));
    ASSERT_TRUE(tapSpotlight());
    tick(2.0f);
    EXPECT_EQ(spotlight(), nullptr) << "a spotlight on nothing";
    EXPECT_EQ(GuideModel::sharedModel()->m_CurrentFocusLocation, 0);
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1202);
    dismissAlerts();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // The server back, the player sets out for the first stage by hand.
    ASSERT_NO_FATAL_FAILURE(startServer());
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr);
    tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign));
    deliverAll();
    tick(1.0f);
    ChapterMapControl* map = panelOnHome<ChapterMapControl>();
    ASSERT_NE(map, nullptr);
    tapNode(map->getChapterItem(0, 1));
    deliverAll();
    tick(1.0f);
    ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(stages, nullptr);
    tapNode(stages->getTableView()->cellAtIndex(0));
    deliverAll();
    tick(1.0f);
    FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
    ASSERT_NE(picker, nullptr) << hint() << testing::PrintToString(alerts());
    tapNode(picker->getSkipMenuItem());
    deliverAll();
    tick(1.0f / 60);
    tick(1.0f / 60);
    battle = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(battle, nullptr) << testing::PrintToString(alerts());
    tick(GuideSpotLightControl::kOpeningTime + 0.1f);
    GuideSpotLightControl* over = spotlight();
    EXPECT_TRUE(!over || !over->holdsTouches()) << "a spotlight takes the battle's touches";

    // Steered by swipes to its result panel, with nothing over it.
    std::vector<std::string> lessons;
    ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
    JiesuanWinControl* victory = resultPanel<JiesuanWinControl>();
    ASSERT_NE(victory, nullptr) << "the battle is lost";
    over = spotlight();
    EXPECT_TRUE(!over || !over->holdsTouches());
    EXPECT_NE(account->getBestHero(recruit), nullptr);
    EXPECT_EQ(GameDataManager::sharedManager()->getReadyHeroCount(), 1) << "the record the open's answer fetched";
    confirmLevelUp();
    tick(1.0f);
    tapNode(victory->getConfirmMenuItem());
    deliverAll();
    tick(1.0f);

    // Home again: the way from the home button, to the recruit, and on.
    ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1201);
    ASSERT_NO_FATAL_FAILURE(joinRecruit(recruit));
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1300);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

// The stand-in stopped as a process is (its port takes connections, nothing answers them):
// the home's counters (主城) and the reward centre (奖励), tapped one after the other, cost
// the player one wait, not one for each request. When the first request's time runs out,
// every one queued behind it ends unsent with it: the reward centre lets go of its busy
// indicator and one alert tells of the silence. Once the server is back, the next tap is
// answered.
TEST_F(ServerGoneTest, ASilentServerCostsTheHomeAndItsPanelsOneWaitToldOnce)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(signUp());
    ASSERT_NO_FATAL_FAILURE(restartWithAccountChanged([](standin::Account& account) {
        account.guideFinished = true;
        account.guideStep = 19999;
    }));
    ASSERT_EQ(spotlight(), nullptr);
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr);
    auto frames = [this](int count) {
        for (int frame = 0; frame < count; ++frame)
            tick(1.0f / 60);
    };
    // Away from home on the campaign's map while the server answers.
    tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign));
    deliverAll();
    frames(60);
    ASSERT_NE(panelOnHome<ChapterMapControl>(), nullptr);

    QuvHttpClient::setTimeouts(30000, 1500);
    silenceServer();
    tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kHome));
    frames(90);
    ASSERT_NE(home->getMainMenuControl(), nullptr);
    tapNode(home->getMainMenuControl()->itemFor(MainMenuControlItem::kReward));
    frames(60);
    RewardTableControl* rewards = panelOnHome<RewardTableControl>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_GT(IndicatorControl::getIndicatorCount(), 0) << "the reward centre waits for the server";

    QuvHttpClient* client = QuvHttpClient::getInstance();
    const int asked = client->getPendingCount();
    EXPECT_GT(asked, 1) << "the counters and the reward centre asked";
    EXPECT_EQ(client->waitForFinishedResponses(1), size_t(asked)) << "the first request's time ended them all";
    deliverAll();
    frames(60);
    EXPECT_EQ(panelOnHome<RewardTableControl>(), rewards);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(alerts().size(), 1u) << testing::PrintToString(alerts());

    // The server back, the reward centre opened again shows what the server holds.
    dismissAlerts();
    ASSERT_NO_FATAL_FAILURE(startServer());
    rewards->onReturn(nullptr);
    frames(60);
    tapNode(home->getMainMenuControl()->itemFor(MainMenuControlItem::kReward));
    frames(60);
    deliverAll();
    rewards = panelOnHome<RewardTableControl>();
    ASSERT_NE(rewards, nullptr);
    EXPECT_FALSE(rewards->getAwards().empty()) << hint();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

} // namespace
