// The challenge ladder from the daily hub: its state fetched, the start page with the
// bonuses chosen on its sliders (paid only when the server takes the start), the level
// played by the battle scene with the ladder's panel, the result menu, and the ranking of
// the day with its tabs and the player details it opens.
#include "ModesTestSupport.h"
#include "Flow/ReplyReading.h"
#include "Battle/GameSceneInfo.h"
#include "Network/NetworkError.h"
#include "Screens/Modes/GGZJBuffPanelControl.h"
#include "Screens/Modes/GGZJCompleteMenu.h"
#include "Screens/Modes/GGZJRankTableControl.h"
#include "Screens/Modes/GGZJStartControl.h"
#include "Screens/Modes/GGZJSummaryControl.h"
#include "Screens/Modes/NMRQStartControl.h"
#include "Screens/Social/FriendDetailInfoControl.h"

using namespace cc;
using namespace modestest;

namespace {

const char* const kLadderState = R"({"tokens": 3, "stage": 7, "score": 100, "rank": null, "group": 0})";

class LadderTest : public ModesTest {
protected:
    // The hub's ladder entry tapped with the state the server answers; the page it opened.
    template <class Page>
    Page* enterLadder(const std::string& state)
    {
        reply("GET", "guoguan", HttpReply::json(200, state));
        DailyTaskControl* panel = hub();
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        tapNode(panel->getGGZJMenuItem());
        deliverAll();
        tick(1.0f);
        return topPanel<Page>();
    }
};

// From the hub: the start page tells the next level, the points, the levels passed, the
// tries and the bonus prices; a slider moved past what the points pay snaps back with a
// hint; the start sends the two bonuses, the accepted start spends their price, and the
// battle scene shows them on the ladder's panel while the line fights the level's group;
// the passed level's result menu shows its reward, and closing it goes back to the start
// page, whose ranking lists the day's best.
TEST_F(LadderTest, RunWithBonusesIsPlayedToItsResultAndRanked)
{
    fightHeroes(2);
    GGZJStartControl* page = enterLadder<GGZJStartControl>(kLadderState);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page->getLevelTitleLabel()), "第 8 关");
    EXPECT_EQ(text(page->getScoreLabel()), "100");
    EXPECT_EQ(text(page->getPassedLevelCountLabel()), "7");
    EXPECT_EQ(text(page->getRemainTokenCountLabel()), "3");
    EXPECT_EQ(text(page->getBuffCostHintLabel()), "（加成仅对下一关有效，三档加成分别消耗积分30、80、120）");

    slide(page->getAttackSlider(), 0.4f);
    EXPECT_FLOAT_EQ(page->getAttackSlider()->getValue(), 0.33f);
    slide(page->getDefenceSlider(), 0.6f);  // 50 % would cost 30 + 80 of the 100 points
    EXPECT_FLOAT_EQ(page->getDefenceSlider()->getValue(), 0.0f);
    EXPECT_EQ(hint(), "积分不足，请重新选择");
    slide(page->getDefenceSlider(), 0.3f);
    EXPECT_FLOAT_EQ(page->getDefenceSlider()->getValue(), 0.33f);

    // The server's answer is what spends the points: nothing before it.
    reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 40})"));
    reply("DELETE", "guoguan/31", HttpReply::json(200, R"({"numbers": {"golds": 3, "coppers": 900, "talvek": 0},
        "guoguan": {"tokens": 3, "stage": 8, "score": 45, "rank": 4, "group": 0},
        "awards": {"score": 5, "coppers": 100, "talvek": 0, "golds": 0}})"));
    tapNode(page->getStartMenuItem());
    EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 100);
    deliverAll();
    EXPECT_EQ(QuvJson::intOf(body("POST", "guoguan"), "attack"), 20);
    EXPECT_EQ(QuvJson::intOf(body("POST", "guoguan"), "defense"), 20);
    EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 40);
    frames();

    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(scene, nullptr);
    GGZJBuffPanelControl* panel = dynamic_cast<GGZJBuffPanelControl*>(scene->getGGZJBuffPanel());
    ASSERT_NE(panel, nullptr) << "the scene's layout holds the ladder's panel";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(text(panel->getHealthLabel()), "0%");
    EXPECT_EQ(text(panel->getAttackLabel()), "20%");
    EXPECT_EQ(text(panel->getDefenceLabel()), "20%");
    EXPECT_FALSE(scene->getNMRQTitlePanel()->isVisible());
    EXPECT_FALSE(scene->getXTDWTitlePanel()->isVisible());
    tick(1.5f);
    EXPECT_EQ(text(panel->getTimeLabel()), "00:59");
    EXPECT_EQ(text(panel->getTaskInfoLabel()), "2");
    // The panel as drawn: its plate across the top of the battle.
    render(SceneManager::sharedManager()->getMainScene());
    const testsupport::Pixel plate = readPixel(290 - 250, 886);
    EXPECT_GT(plate.b, plate.r) << "the panel's blue plate over the brown ground: " << plate;

    GGZJCompleteMenu* result = playUntilShown<GGZJCompleteMenu>();
    ASSERT_NE(result, nullptr) << "the level never ended";
    EXPECT_TRUE(QuvJson::boolOf(body("DELETE", "guoguan/31"), "pass")) << "the strikers fell the group";
    EXPECT_TRUE(result->getPassNode()->isVisible());
    EXPECT_FALSE(result->getFailNode()->isVisible());
    EXPECT_EQ(text(result->getTitleLabel()), "第 8 关");
    EXPECT_EQ(text(result->getTongqianRewardLabel()), "100");
    EXPECT_EQ(text(result->getPointRewardLabel()), "5");
    ASSERT_EQ(result->getShownItems().size(), 1u);
    EXPECT_FLOAT_EQ(result->getTongqianItem()->getPositionX(), 240) << "one reward in the middle";
    EXPECT_FALSE(result->getYuanbaoItem()->isVisible());
    EXPECT_FALSE(result->getTalvekmilingItem()->isVisible());
    EXPECT_EQ(data()->m_GGZJChallengeInfo->rank, 4);

    reply("GET", "guoguan/tops/today", HttpReply::json(200, R"({"top": [
        {"uid": 9000000001, "nickname": "Ann", "character_model_id": 11, "level": 30, "force": 5000000000,
         "guoguan": {"stage": 20, "rank": 1, "score": 3000000000, "tokens": 0}},
        {"uid": 9000000002, "nickname": "Bo", "character_model_id": 12, "level": 25, "force": 800,
         "guoguan": {"stage": 15, "rank": 2, "score": 200, "tokens": 1}},
        {"uid": 9000000003, "nickname": "Cy", "character_model_id": 13, "level": 22, "force": 700,
         "guoguan": {"stage": 12, "rank": 3, "score": 150, "tokens": 2}},
        {"uid": 77, "nickname": "Me", "character_model_id": 11, "level": 20, "force": 600,
         "guoguan": {"stage": 8, "rank": 12, "score": 45, "tokens": 3}}]})"));
    tapNode(result->getCloseMenuItem());
    tick(1.0f);
    GGZJStartControl* again = topPanel<GGZJStartControl>();
    ASSERT_NE(again, nullptr) << "tries are left: the start page again";
    tapNode(again->getRankMenuItem());
    deliverAll();
    tick(1.0f);
    GGZJRankTableControl* ranking = topPanel<GGZJRankTableControl>();
    ASSERT_NE(ranking, nullptr);
    ASSERT_EQ(ranking->getRows().size(), 4u);
    EXPECT_EQ(ranking->getRows()[3].uid, 77u);
    EXPECT_EQ(ranking->getRows()[0].battlePower, 5000000000ull);
    for (unsigned int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        GGZJRankCell* cell = dynamic_cast<GGZJRankCell*>(ranking->getTableView()->cellAtIndex(row));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getRankIcon()->isVisible(), row < 3) << "crowns for the first three";
        EXPECT_EQ(cell->getRankIconContainer()->isVisible(), row == 3);
    }
    GGZJRankCell* mine = dynamic_cast<GGZJRankCell*>(ranking->getTableView()->cellAtIndex(3));
    EXPECT_EQ(mine->getRankIconContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(text(mine->getLevelLabel()), "等级:20");
    EXPECT_EQ(text(mine->getPointCountLabel()), "45");
    EXPECT_EQ(text(mine->getFinishedCountLabel()), "8");
    GGZJRankCell* first = dynamic_cast<GGZJRankCell*>(ranking->getTableView()->cellAtIndex(0));
    EXPECT_EQ(text(first->getZhandouliLabel()), "5000000000");
    EXPECT_EQ(text(first->getPointCountLabel()), "3000000000") << "points past 2^31 in full";

    // A player's card opens the details of that player.
    write(std::string("CCBFiles/") + "QUV_UIControl_FriendDetailInfo.ccbi",
          layout(lw::Node("FriendDetailInfoControl")));
    GGZJRankCell* second = dynamic_cast<GGZJRankCell*>(ranking->getTableView()->cellAtIndex(1));
    ranking->onGGZJRankCellCheckTeam(second);
    FriendDetailInfoControl* details = shown<FriendDetailInfoControl>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->getPlayerUID(), 9000000002ull);
}

// The ranking's tabs: yesterday mirrors the title and asks for yesterday's list; a reply
// for the tab left before it came is dropped; a failed list leaves it empty with an alert.
TEST_F(LadderTest, RankingTabsAskForTheirDayAndDropAnOldReply)
{
    const std::string row = R"({"uid": 5, "nickname": "Old", "character_model_id": 11, "level": 3, "force": 1,
        "guoguan": {"stage": 1, "rank": 1, "score": 1, "tokens": 0}})";
    reply("GET", "guoguan/tops/today", HttpReply::json(200, R"({"top": []})"));
    reply("GET", "guoguan/tops/yesterday", HttpReply::json(200, "{\"top\": [" + row + "]}"));
    GGZJSummaryControl* summary = enterLadder<GGZJSummaryControl>(
        R"({"tokens": 0, "stage": 9, "score": 3000000000, "rank": 6000000000, "group": 0})");
    ASSERT_NE(summary, nullptr) << "no tries left: the summary";
    EXPECT_EQ(text(summary->getLevelCountLabel()), "9");
    EXPECT_EQ(text(summary->getJifenLabel()), "3000000000");
    EXPECT_EQ(text(summary->getRankLabel()), "6000000000");
    tapNode(summary->getRankMenuItem());
    deliverAll();
    tick(1.0f);
    GGZJRankTableControl* ranking = topPanel<GGZJRankTableControl>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->getRows().empty()) << "today's list is empty";
    EXPECT_FLOAT_EQ(ranking->getTitleBackground()->getScaleX(), 1.0f);

    // Yesterday, then today again before yesterday's answer is in (the busy overlay takes
    // the taps meanwhile: the tab is switched by the panel's own handler).
    reply("GET", "guoguan/tops/today", HttpReply::json(200, R"({"top": []})"));
    tapNode(ranking->getYesterdayMenuItem());
    EXPECT_FLOAT_EQ(ranking->getTitleBackground()->getScaleX(), -1.0f);
    EXPECT_EQ(ranking->getDay(), GGZJRankTableControl::kYesterday);
    ranking->onTodayTab(ranking->getTodayMenuItem());
    EXPECT_FLOAT_EQ(ranking->getTitleBackground()->getScaleX(), 1.0f);
    deliverAll();
    EXPECT_EQ(lastRequest("GET", "guoguan/tops/yesterday").method, "GET");
    EXPECT_TRUE(ranking->getRows().empty()) << "yesterday's list came for a tab no longer shown";
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    reply("GET", "guoguan/tops/yesterday", HttpReply::json(200, "{\"top\": [" + row + "]}"));
    tapNode(ranking->getYesterdayMenuItem());
    deliverAll();
    ASSERT_EQ(ranking->getRows().size(), 1u);
    EXPECT_EQ(ranking->getRows()[0].nickname, "Old");

    restartServer();
    reply("GET", "guoguan/tops/today", HttpReply::json(503, error(503, 9, "busy")));
    tapNode(ranking->getTodayMenuItem());
    deliverAll();
    EXPECT_TRUE(ranking->getRows().empty());
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back(), "获取排名失败\nbusy\nNetworkError(503)");
    EXPECT_TRUE(ranking->getList().showsFailedWords()) << "a failed ranking is not an empty one";

    // No answer: the rows shown stay, and the alert says the server did not answer.
    dismissAlerts();
    reply("GET", "guoguan/tops/yesterday", HttpReply::closeWithoutAnswer());
    tapNode(ranking->getYesterdayMenuItem());
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>{NetworkError::noAnswerWords(-2, false)});
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    EXPECT_TRUE(ranking->getList().showsFailedWords());

    // The server answers again: the tab asks for its day once more and the rows show.
    dismissAlerts();
    restartServer();
    reply("GET", "guoguan/tops/yesterday", HttpReply::json(200, "{\"top\": [" + row + "]}"));
    tapNode(ranking->getYesterdayMenuItem());
    deliverAll();
    EXPECT_EQ(ranking->getRows().size(), 1u);
    EXPECT_FALSE(ranking->getList().showsFailedWords());
}

// The hub's ladder entry: below its level a hint names the level; a failed state is an
// alert and opens nothing. The invasion and hunt entries are hidden below theirs; the
// invasion's state that cannot be read opens nothing either.
TEST_F(LadderTest, HubGatesItsEntriesByLevel)
{
    account()->m_PlayerLevel = 5;
    DailyTaskControl* panel = hub();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getGGZJMenuItem()->isVisible());
    EXPECT_FALSE(panel->getNMRQMenuItem()->isVisible());
    EXPECT_FALSE(panel->getXTDWMenuItem()->isVisible());
    tapNode(panel->getGGZJMenuItem());
    EXPECT_EQ(hint(), "6级开启过关斩将");
    deliverAll();
    EXPECT_TRUE(sent().empty() || sent().back().find("guoguan") == std::string::npos);

    account()->m_PlayerLevel = 13;
    panel = hub();
    EXPECT_TRUE(panel->getNMRQMenuItem()->isVisible());
    EXPECT_FALSE(panel->getXTDWMenuItem()->isVisible());
    reply("GET", "guoguan", HttpReply::json(500, error(500, 3, "down")));
    tapNode(panel->getGGZJMenuItem());
    deliverAll();
    tick(1.0f);
    EXPECT_EQ(topPanel<GGZJStartControl>(), nullptr);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back(), "获取过关斩将信息失败\ndown\nNetworkError(500)");
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    // The invasion's state with an answer that cannot be read opens nothing and says so.
    dismissAlerts();
    reply("GET", "nanman", HttpReply::json(200, R"({"powers": 5, "times": )"));
    tapNode(panel->getNMRQMenuItem());
    deliverAll();
    tick(1.0f);
    EXPECT_EQ(topPanel<NMRQStartControl>(), nullptr);
    EXPECT_EQ(hint(), ReplyReading::kUnreadableWords);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The result menu by outcome: a lost level with tries left only alerts the tries (in
// full, as the 64-bit count they are) over a hidden frame, and its confirm goes back to
// the ladder; one without tries shows the levels passed; a passed level shows its rewards,
// the shown ones spread evenly over the pass node.
TEST_F(LadderTest, ResultMenuByOutcome)
{
    const struct {
        const char* name;
        bool success;
        int64_t tokens, copper, ingots, talvek;
        bool frame, pass;
        std::vector<float> positions;  // of copper, ingots, talvek; -1 hidden
    } cases[] = {
        {"lost with tries", false, 5000000000, 0, 0, 0, false, false, {}},
        {"lost without tries", false, 0, 0, 0, 0, true, false, {}},
        {"won copper and orders", true, 2, 500, 0, 3, true, true, {160, -1, 320}},
        {"won all three", true, 2, 1, 2, 3, true, true, {80, 240, 400}},
        {"won nothing", true, 2, 0, 0, 0, true, true, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GGZJCompleteMenuModel model;
        model.success = c.success;
        model.tokens = c.tokens;
        model.stage = 12;
        model.copper = c.copper;
        model.ingots = c.ingots;
        model.talvek = c.talvek;
        const size_t alertsBefore = alerts().size();
        GameMenu* shownMenu = FlowScreens::shared().ladderResultMenu(model);
        GGZJCompleteMenu* menu = dynamic_cast<GGZJCompleteMenu*>(shownMenu);
        ASSERT_NE(menu, nullptr);
        SceneManager::sharedManager()->startMenu(menu);
        EXPECT_EQ(menu->getFrameBackground()->isVisible(), c.frame);
        if (!c.frame) {
            ASSERT_EQ(alerts().size(), alertsBefore + 1);
            EXPECT_EQ(alerts().back(), "今日剩余挑战次数: 5000000000");
            continue;
        }
        EXPECT_EQ(alerts().size(), alertsBefore);
        EXPECT_EQ(menu->getPassNode()->isVisible(), c.pass);
        EXPECT_EQ(menu->getFailSprite()->isVisible(), !c.pass);
        if (!c.pass) {
            EXPECT_EQ(text(menu->getPassLevelLabel()), "12");
            continue;
        }
        CCNode* items[] = {menu->getTongqianItem(), menu->getYuanbaoItem(), menu->getTalvekmilingItem()};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i]->isVisible(), c.positions[i] >= 0);
            if (c.positions[i] >= 0) {
                EXPECT_FLOAT_EQ(items[i]->getPositionX(), c.positions[i]);
            }
        }
    }
    // The lost level's alert goes back to the ladder: the summary, no tries being left.
    data()->m_GGZJChallengeInfo->tokens = 0;
    GGZJCompleteMenuModel lost;
    lost.tokens = 2;
    SceneManager::sharedManager()->startMenu(FlowScreens::shared().ladderResultMenu(lost));
    AlertControl* alert = shown<AlertControl>();
    ASSERT_NE(alert, nullptr);
    alert->onConfirm(nullptr);
    tick(1.0f);
    EXPECT_NE(topPanel<GGZJSummaryControl>(), nullptr);
}

// The sliders step in four: a release snaps to 0, 0.33, 0.66 or 1.0 (0.5 itself to 0.66),
// meaning 0, 20, 50 and 100 percent; both at 0 start the level at no price.
TEST_F(LadderTest, SlidersSnapToFourSteps)
{
    const struct {
        float at, snapped;
        int percent;
    } cases[] = {{0.1f, 0.0f, 0}, {0.2f, 0.33f, 20}, {0.49f, 0.33f, 20}, {0.5f, 0.66f, 50}, {0.84f, 1.0f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_FLOAT_EQ(GGZJSliderControl::segmentValue(c.at), c.snapped);
        EXPECT_EQ(GGZJSliderControl::percentOf(GGZJSliderControl::segmentValue(c.at)), c.percent);
    }
    GGZJStartControl* page = enterLadder<GGZJStartControl>(kLadderState);
    ASSERT_NE(page, nullptr);
    reply("POST", "guoguan", HttpReply::json(200, R"({"uid": 31, "score": 100})"));
    tapNode(page->getStartMenuItem());
    deliverAll();
    EXPECT_EQ(QuvJson::intOf(body("POST", "guoguan"), "attack"), 0);
    EXPECT_EQ(data()->m_GGZJChallengeInfo->score, 100) << "nothing bought, nothing spent";
}

// The ladder's panel by itself: the bonuses as percents, the time left as minutes and
// seconds, the enemies left.
TEST_F(LadderTest, BattlePanelShowsBonusesTimeAndEnemiesLeft)
{
    GameScene* scene = GameScene::gameScene();
    ASSERT_NE(scene, nullptr);
    GGZJBuffPanelControl* panel = dynamic_cast<GGZJBuffPanelControl*>(scene->getGGZJBuffPanel());
    ASSERT_NE(panel, nullptr);
    panel->updateBuffInfo(0, 20, 50);
    EXPECT_EQ(text(panel->getHealthLabel()), "0%");
    EXPECT_EQ(text(panel->getAttackLabel()), "20%");
    EXPECT_EQ(text(panel->getDefenceLabel()), "50%");
    panel->updateMissionTitle("第 3 关");
    EXPECT_EQ(text(panel->getMissionTitleLabel()), "第 3 关");
    GameSceneInfo info;
    info.reset();
    info.updatePassConditionInfo(65, 6, 0, 0, 0);
    info.m_Counter1 = 2;
    panel->updateMissionInfo(&info);
    EXPECT_EQ(text(panel->getTimeLabel()), "01:05");
    EXPECT_EQ(text(panel->getTaskInfoLabel()), "4");
}

} // namespace
