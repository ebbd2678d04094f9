// The invasion and the hunt from the daily hub: today's runs on their start pages, a run
// started and played by the battle scene with the mode's panel, the result menu and the
// way home to the hub.
#include <functional>

#include "ModesTestSupport.h"
#include "Flow/ReplyReading.h"
#include "Battle/GameSceneInfo.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "menu_nodes/CCMenu.h"
#include "Network/NetworkError.h"
#include "Screens/Modes/NMRQCompleteMenu.h"
#include "Screens/Modes/NMRQMoneyRewardControl.h"
#include "Screens/Modes/NMRQSceneTitlePanelControl.h"
#include "Screens/Modes/NMRQStartControl.h"
#include "Screens/Modes/XTDWCompleteMenu.h"
#include "Screens/Modes/XTDWSceneTitlePanelControl.h"
#include "Screens/Modes/XTDWStartControl.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace modestest;

namespace {

using InvasionHuntTest = ModesTest;

// An invasion: the hub fetches today's runs for the start page (no check of its own when
// they look used up), the start opens the run, the battle scene shows the invasion's panel
// with the home's life and the treasure while the server's waves wear the home down; the
// result menu shows the treasure, collecting shows the copper won in a popup that takes
// every touch, and closing it goes home to the hub.
TEST_F(InvasionHuntTest, InvasionIsStartedPlayedAndCollected)
{
    fightHeroes(1, battlefixtures::kPlain);
    account()->setTongqianAmount(100);
    reply("GET", "nanman", HttpReply::json(200, R"({"powers": 5, "times": {"finish": 5, "total": 5}})"));
    DailyTaskControl* panel = hub();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getNMRQMenuItem());
    deliverAll();
    tick(1.0f);
    NMRQStartControl* page = topPanel<NMRQStartControl>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page->getCountLabel()), "5/5");
    EXPECT_EQ(text(page->getTiliLabel()), "5");

    const std::string wave = R"([["normal", 1, []], ["normal", 1, []]])";
    reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": [)" + wave + "," + wave + "]}"));
    reply("PUT", "nanman/55", HttpReply::json(200, R"({"waves": [)" + wave + "," + wave + "]}"));
    reply("DELETE", "nanman/55", HttpReply::json(200, R"({"coppers": 350, "powers": 10, "mines": 4})"));
    tapNode(page->getStartMenuItem());
    deliverAll();
    frames();
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(scene, nullptr);
    NMRQSceneTitlePanelControl* title = dynamic_cast<NMRQSceneTitlePanelControl*>(scene->getNMRQTitlePanel());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(scene->getGGZJBuffPanel()->isVisible());
    tick(0.25f);
    EXPECT_EQ(text(title->getHomeHealthLabel()), "100%");
    EXPECT_EQ(text(title->getTreasureCountLabel()), "0");
    std::vector<std::string> lives;
    for (int frame = 0; frame < 240 && SceneManager::sharedManager()->currentGameScene(); ++frame) {
        if (lives.empty() || lives.back() != text(title->getHomeHealthLabel()))
            lives.push_back(text(title->getHomeHealthLabel()));
        tick(0.25f);
        if (QuvHttpClient::getInstance()->getPendingCount() > 0)
            deliverAll();
    }
    EXPECT_GE(lives.size(), 3u) << "the home's life went down wave by wave";
    EXPECT_EQ(lives.back(), "0%");

    NMRQCompleteMenu* result = playUntilShown<NMRQCompleteMenu>();
    ASSERT_NE(result, nullptr) << "the home never fell";
    EXPECT_EQ(text(result->getTreasureCountLabel()), "4");
    EXPECT_EQ(result->getCopperReward(), 250u);
    tapNode(result->getCollectMenuItem());
    EXPECT_EQ(overCurrentMenu<NMRQCompleteMenu>(), nullptr) << "the result menu leaves";
    NMRQMoneyRewardControl* popup = shown<NMRQMoneyRewardControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getCopperLabel()), "250");
    // The popup drawn: its frame at the middle, the screen dimmed around it.
    tick(0.1f);
    render(SceneManager::sharedManager()->getMainScene());
    const testsupport::Pixel frame = readPixel(320, 300);
    EXPECT_EQ(frame.a, 255);
    tap(40, 100);  // outside the close button: swallowed
    EXPECT_EQ(shown<NMRQMoneyRewardControl>(), popup);
    tapNode(popup->getCloseButtonMenuItem());
    EXPECT_EQ(shown<NMRQMoneyRewardControl>(), nullptr);
    tick(1.0f);
    EXPECT_NE(topPanel<DailyTaskControl>(), nullptr) << "home at the daily hub";
    EXPECT_EQ(music(), 10);
}

// The invasion's copper won as the result menu gets it: what the reply's total adds to the
// copper held, and 0 when the copper fell meanwhile (never a wrapped loss).
TEST_F(InvasionHuntTest, InvasionCopperGainIsNeverNegative)
{
    const struct {
        uint64_t before, after, gained;
    } cases[] = {{100, 350, 250}, {100, 100, 0}, {500, 40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        restartServer();
        account()->setTongqianAmount(c.before);
        const std::string wave = R"([["normal", 1, []]])";
        reply("POST", "nanman", HttpReply::json(200, R"({"uid": 55, "waves": [)" + wave + "," + wave + "]}"));
        reply("PUT", "nanman/55", HttpReply::json(200, R"({"waves": [)" + wave + "," + wave + "]}"));
        reply("DELETE", "nanman/55",
              HttpReply::json(200, R"({"coppers": )" + std::to_string(c.after) + R"(, "powers": 1, "mines": 2})"));
        flow()->startNMRQ();
        deliverAll();
        frames();
        finish(false, false);
        NMRQCompleteMenu* menu = currentMenu<NMRQCompleteMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getCopperReward(), c.gained);
        EXPECT_EQ(text(menu->getTreasureCountLabel()), "2");
    }
}

// The invasion's panel: the home's life in whole percent, cut down, and 0 % for a home
// with no life left or none configured.
TEST_F(InvasionHuntTest, InvasionPanelShowsTheHomesLifeWhole)
{
    GameScene* scene = GameScene::gameScene();
    ASSERT_NE(scene, nullptr);
    NMRQSceneTitlePanelControl* title = dynamic_cast<NMRQSceneTitlePanelControl*>(scene->getNMRQTitlePanel());
    ASSERT_NE(title, nullptr);
    NmrqInfo& invasion = data()->m_GameConfig->m_ScriptConfig.m_NmrqInfo;
    const struct {
        float life, configured;
        const char* shown;
    } cases[] = {{45.9f, 100, "45%"}, {0, 100, "0%"}, {100, 100, "100%"}, {50, 0, "0%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        invasion.home_life = c.configured;
        GameSceneInfo info;
        info.m_HomeHealth = c.life;
        title->updateMissionInfo(&info);
        EXPECT_EQ(text(title->getHomeHealthLabel()), c.shown);
        EXPECT_EQ(text(title->getTreasureCountLabel()), "0") << "no battle: no treasure";
    }
}

// A hunt: the page asks for today's runs while it loads, the start opens the run, the
// battle scene shows the hunt's panel with the time left and the animals taken until the
// time is up; the result menu shows a card for each hero won and hides the other slots;
// its confirm goes home to the hub.
TEST_F(InvasionHuntTest, HuntIsStartedPlayedAndClosed)
{
    fightHeroes(1);
    // Held until the indicator is looked at: the answer may well come within the page's second
    // of entering.
    reply("GET", "xutian", HttpReply::held(200, R"({"powers": 4, "times": {"finish": 1, "total": 2}})"));
    DailyTaskControl* panel = hub();
    ASSERT_NE(panel, nullptr);
    tapNode(panel->getXTDWMenuItem());
    tick(1.0f);
    XTDWStartControl* page = topPanel<XTDWStartControl>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1) << "asking for today's runs";
    server->releaseHeld();
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_EQ(text(page->getCountLabel()), "1/2");
    EXPECT_EQ(text(page->getTiliLabel()), "4");

    reply("POST", "xutian", HttpReply::json(200, R"({"uid": 66, "loots": [[1, 1, "npc", 11]]})"));
    reply("DELETE", "xutian/66", HttpReply::json(200, R"({"powers": 0, "awards": {"characters": [
        {"model": 11, "uid": 5}, {"model": 12, "uid": 6}]}})"));
    tapNode(page->getStartMenuItem());
    deliverAll();
    frames();
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(scene, nullptr);
    XTDWSceneTitlePanelControl* title = dynamic_cast<XTDWSceneTitlePanelControl*>(scene->getXTDWTitlePanel());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    tick(0.25f);
    EXPECT_EQ(text(title->getTimeLabel()), "00:03");
    tick(1.0f);
    EXPECT_EQ(text(title->getTimeLabel()), "00:02");
    for (CCLabelTTF* label : {title->getItemLabelDeer(), title->getItemLabelTiger(), title->getItemLabelDragon()})
        EXPECT_EQ(text(label), "0");
    const std::map<unsigned int, int> tally = scene->getGameLayer()->getHuntKillCounts();
    title->updateMissionInfo(state()->getSceneInfo());
    EXPECT_EQ(scene->getGameLayer()->getHuntKillCounts(), tally) << "reading the tally leaves it as it was";

    XTDWCompleteMenu* result = playUntilShown<XTDWCompleteMenu>();
    ASSERT_NE(result, nullptr) << "the time never ran out";
    CCMenu* slots = result->getItemMenu();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->getChildrenCount(), 4u);
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(tag);
        CCMenuItemSprite* slot = dynamic_cast<CCMenuItemSprite*>(slots->getChildByTag(tag));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->isVisible(), tag < 2);
        EXPECT_EQ(dynamic_cast<CardSmallControl*>(slot->getNormalImage()) != nullptr, tag < 2) << "a hero's card";
    }
    tapNode(result->getConfirmMenuItem());
    tick(1.0f);
    EXPECT_NE(topPanel<DailyTaskControl>(), nullptr) << "home at the daily hub";
}

// A hunt page whose state request fails: an alert with the title and status (and, for a
// 200 that cannot be read, saying so; with no answer, the server's silence in words), the
// indicator gone, the labels empty and the start still there.
TEST_F(InvasionHuntTest, HuntPageAlertsAFailedState)
{
    const struct {
        HttpReply answer;
        std::string alert;
    } cases[] = {
        {HttpReply::json(500, error(500, 2, "down")), "获取许田打围数据失败\ndown\nNetworkError(500)"},
        {HttpReply::json(200, R"({"powers": 5, "times": )"),
         std::string("获取许田打围数据失败\n") + ReplyReading::kUnreadableWords + "\nNetworkError(200)"},
        // No answer: the words alone, as a read's (nothing may have gone through).
        {HttpReply::closeWithoutAnswer(), NetworkError::noAnswerWords(-2, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        restartServer();
        dismissAlerts();
        reply("GET", "xutian", c.answer);
        cc::CCRefPtr<XTDWStartControl> page(XTDWStartControl::control());
        ASSERT_NE(page, nullptr);
        deliverAll();
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        EXPECT_EQ(text(page->getCountLabel()), "");
        EXPECT_NE(page->getStartMenuItem(), nullptr);
    }
}

} // namespace

namespace {

// A run opened with its answer lost may have counted: while a start page is on, today's
// runs are asked again once the record is fetched again, and shown as the server now
// holds them; the invasion's page, filled by the hub, asks for them itself then. Asked
// again before an answer, only the newest read fills the page.
TEST_F(InvasionHuntTest, StartPagesReadTodayAgainOnceTheRecordIsFetchedAgain)
{
    const struct {
        const char* name;
        const char* path;
        std::function<ModeStartPage*()> open;
    } pages[] = {
        {"invasion", "nanman",
         [this]() -> ModeStartPage* {
             tapNode(topPanel<DailyTaskControl>()->getNMRQMenuItem());
             deliverAll();
             tick(1.0f);
             return topPanel<NMRQStartControl>();
         }},
        {"hunt", "xutian",
         [this]() -> ModeStartPage* {
             tapNode(topPanel<DailyTaskControl>()->getXTDWMenuItem());
             tick(1.0f);
             deliverAll();
             return topPanel<XTDWStartControl>();
         }},
    };
    ASSERT_NE(hub(), nullptr);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // The page opens on the first; the second, which stays, is what the server now holds.
        reply("GET", page.path, HttpReply::json(200, R"({"powers": 4, "times": {"finish": 0, "total": 2}})"));
        reply("GET", page.path, HttpReply::json(200, R"({"powers": 4, "times": {"finish": 1, "total": 2}})"));
        ModeStartPage* shown = page.open();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(text(shown->getCountLabel()), "0/2");
        flow()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
        deliverAll();
        EXPECT_EQ(text(shown->getCountLabel()), "1/2");
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        dismissAlerts();  // the record itself, which this server does not hold

        // Asked twice before either answer: the newest fills the page, the first's refusal untold.
        HintControl::hideHint();
        freshServer();
        reply("GET", page.path, HttpReply::json(500, error(500, 1, "busy")));
        reply("GET", page.path, HttpReply::json(200, R"({"powers": 4, "times": {"finish": 2, "total": 2}})"));
        askShownListsAgain(2);
        deliverAll();
        EXPECT_EQ(text(shown->getCountLabel()), "2/2");
        EXPECT_EQ(shown->getToday().state(), ServerList::kLoaded);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(hint(), "");
        EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
        shown->onReturn(nullptr);
        tick(1.0f);
    }
}

} // namespace
