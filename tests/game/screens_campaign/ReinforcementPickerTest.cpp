// The reinforcement picker over the loopback server: the list in the reply's order with
// the friend and invitation flags, its rows drawn and read back, a pick or a skip starting
// the stage (the open request carrying the lent hero, or none), a failed list, the
// tutorial's focus, and the way back.
#include "CampaignTestSupport.h"
#include "Battle/TeamManager.h"
#include "Data/CharacterAttribute.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "UI/CardSmallControl.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "sprite_nodes/CCSprite.h"
#include "Flow/GuideHandler.h"
#include "UI/GuideSpotLightControl.h"

using namespace cc;
using namespace campaigntest;

namespace {

// A player object of the reply lending a hero of the model.
std::string player(uint64_t uid, const char* nickname, unsigned int model, uint64_t heroUid, int level = 5)
{
    return "{\"uid\": " + std::to_string(uid) + ", \"nickname\": \"" + nickname + "\", \"character\": {\"uid\": " +
           std::to_string(heroUid) + ", \"model\": " + std::to_string(model) + ", \"level\": " + std::to_string(level) +
           ", \"rating\": 1, \"attack\": 310, \"defense\": 120, \"life\": 2400}}";
}

const std::string kFourPlayers = "{\"friends\": [" + player(1, "Ann", kHeroA, 101) + ", " +
                                 player(2, "Bo", kHeroB, 102, 9) + "], \"players\": [" +
                                 player(3, "Cy", kHeroWithoutPicture, 103) + ", " + player(4, "Cy", kHeroA, 104) +
                                 "], \"invites\": [2, 3]}";

class ReinforcementPickerTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        home = openHome();
        ASSERT_NE(home, nullptr);
        stageRecord(1, 1).state = StageChallengeInfo::kStatePassed;
        reply("POST", "anabasis", HttpReply::json(500, "{}"));
    }

    // The picker of stage 1-2 pushed by the stage list, entered, its list answered with
    // the first reply (the next fetches get the next ones, the last repeating).
    FriendHelpTableControl* openPicker(std::vector<HttpReply> lists)
    {
        for (HttpReply& list : lists)
            reply("GET", "friends/reinforcements", std::move(list));
        home->startWithChapterTable(1, 0);
        settle();
        ChapterInfoControl::openStage(1, 2, 0);
        settle();
        deliverAll();
        return panelOnHome<FriendHelpTableControl>();
    }
    static FriendHelpCell* cell(FriendHelpTableControl* picker, unsigned int index)
    {
        return dynamic_cast<FriendHelpCell*>(picker->getTableView()->cellAtIndex(index));
    }
    // The body of the last stage open request.
    Json::Value openBody() const
    {
        Json::Value body;
        QuvJson::parse(lastRequest("POST", "anabasis").body, body);
        return body;
    }

    MainMenu* home = nullptr;
};

// Friends first, then the other players, in the reply's order; a friend stays uninvited
// even when listed in the invitations; two players of one nickname stay two rows; each row
// shows its player and lent hero; the tutorial points at the first row's button.
TEST_F(ReinforcementPickerTest, ListsFriendsThenPlayersWithTheirFlags)
{
    FriendHelpTableControl* picker = openPicker({HttpReply::json(200, kFourPlayers)});
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getTargetChapter(), 1);
    EXPECT_EQ(picker->getTargetStage(), 2);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0) << "the busy indicator is hidden once answered";
    const std::vector<HumanPlayer>& players = picker->getPlayers();
    const struct {
        uint64_t uid;
        const char* name;
        bool isFriend, invited;
        const char* level;
        const char* hero;
        bool avatar;
    } expected[] = {{1, "Ann", true, false, "等级: 5", "助战武将: Archer", true},
                    {2, "Bo", true, false, "等级: 9", "助战武将: Brute", true},
                    {3, "Cy", false, true, "等级: 5", "助战武将: Ghost", false},
                    {4, "Cy", false, false, "等级: 5", "助战武将: Archer", true}};
    ASSERT_EQ(players.size(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(players[i].m_UID, expected[i].uid);
        EXPECT_EQ(players[i].m_IsFriend, expected[i].isFriend);
        EXPECT_EQ(players[i].m_IsInvited, expected[i].invited);
        ASSERT_NE(players[i].m_BestHero, nullptr);
        EXPECT_EQ(players[i].m_BestHero->getCurrentAttack(), 310u) << "the server's stats";
        EXPECT_EQ(players[i].m_BestHero->getCurrentDefense(), 120u);
        EXPECT_EQ(players[i].m_BestHero->getCurrentHealthLimit(), 2400u);
        FriendHelpCell* row = cell(picker, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getNameLabel()->getString(), std::string(expected[i].name));
        EXPECT_EQ(row->getLevelLabel()->getString(), std::string(expected[i].level));
        EXPECT_EQ(row->getHelpHeroLabel()->getString(), std::string(expected[i].hero));
        EXPECT_EQ(row->getFriendIcon()->isVisible(), expected[i].isFriend);
        EXPECT_EQ(row->getAvatarCard()->isVisible(), expected[i].avatar);
    }
    EXPECT_EQ(guide()->getFocusNodeForLocation(FriendHelpTableControl::kGuideReinforcement),
              cell(picker, 0)->getHelpButtonNode());

    // Drawn: the first row at the top of the 300-point list from y 330, its friend mark
    // and its help button's face.
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(70 + 100, 630 - 74 + 60), uitest::kGreen) << "friend mark";
    EXPECT_EQ(readPixel(70 + 440, 630 - 74 + 37), uitest::kGreen) << "help button";
}

// A pick stores a copy of the player and starts the stage with its hero; a reload leaves
// the stored copy alone; a skip clears it before the stage starts again.
TEST_F(ReinforcementPickerTest, PickAndSkipStartTheStage)
{
    FriendHelpTableControl* picker = openPicker(
        {HttpReply::json(200, kFourPlayers),
         HttpReply::json(200, "{\"friends\": [" + player(2, "Renamed", kHeroA, 999) + "]}")});
    ASSERT_NE(picker, nullptr);
    // The second row's button, at the right end of the row under the first.
    tap(70 + 440, 630 - 74 - 37);
    deliverAll();
    TeamManager* teams = TeamManager::sharedManager();
    ASSERT_NE(teams->getReinforcementPlayer(), nullptr);
    EXPECT_EQ(teams->getReinforcementPlayer()->m_UID, 2u);
    EXPECT_NE(teams->getReinforcementPlayer(), &picker->getPlayers()[1]) << "a copy";
    EXPECT_EQ(QuvJson::toUInt64(openBody()["reinforcement"]), 102u);
    EXPECT_EQ(QuvJson::toInt(openBody()["chapter"]), 1);
    EXPECT_EQ(QuvJson::toInt(openBody()["section"]), 2);
    for (AlertControl* alert = shown<AlertControl>(); alert; alert = shown<AlertControl>())
        alert->removeFromParent();

    // The list comes again with the panel's next entry; the stored player stays.
    picker->onExit();
    picker->onEnter();
    deliverAll();
    ASSERT_EQ(picker->getPlayers().size(), 1u);
    EXPECT_EQ(teams->getReinforcementPlayer()->m_Name, "Bo");
    EXPECT_EQ(teams->getReinforcementPlayer()->m_BestHero->m_UID, 102u);

    picker->onSkipMenuItem(picker->getSkipMenuItem());
    deliverAll();
    EXPECT_EQ(teams->getReinforcementPlayer(), nullptr);
    EXPECT_TRUE(openBody()["reinforcement"].isNull()) << "the open request names no reinforcement";
}

// A failed list: the alert with the status, the rows kept under the failed words; an
// empty list says so and leaves the tutorial pointing at skip.
TEST_F(ReinforcementPickerTest, FailedAndEmptyLists)
{
    FriendHelpTableControl* picker =
        openPicker({HttpReply::json(200, "{\"friends\": [" + player(1, "Ann", kHeroA, 101) + "]}"),
                    HttpReply::json(503, "{}"), HttpReply::json(200, "{}")});
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getPlayers().size(), 1u);
    ASSERT_NE(picker->getEmptyNotice(), nullptr);
    EXPECT_FALSE(picker->getEmptyNotice()->isVisible());

    picker->onExit();
    picker->onEnter();
    deliverAll();
    EXPECT_EQ(alerts(), std::vector<std::string>({"获取推荐列表失败\nNetworkError(503)"}));
    EXPECT_EQ(picker->getPlayers().size(), 1u) << "the rows stay";
    EXPECT_FALSE(picker->getEmptyNotice()->isVisible());
    EXPECT_TRUE(picker->getList().showsFailedWords()) << "the rows kept are not taken for the list";
    EXPECT_EQ(panelOnHome<FriendHelpTableControl>(), picker) << "the panel stays open";
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);

    picker->onExit();
    picker->onEnter();
    deliverAll();
    EXPECT_TRUE(picker->getPlayers().empty());
    EXPECT_EQ(picker->getTableView()->cellAtIndex(0), nullptr);
    // No row is told as such, in the middle of the list.
    EXPECT_TRUE(picker->getEmptyNotice()->isVisible());
    EXPECT_FALSE(picker->getList().showsFailedWords());
    EXPECT_EQ(std::string(picker->getEmptyNotice()->getString()), "没有推荐玩家");
    EXPECT_EQ(picker->getEmptyNotice()->getParent(), picker->getTableView()->getParent());
    EXPECT_EQ(guide()->getFocusNodeForLocation(FriendHelpTableControl::kGuideReinforcement),
              picker->getSkipMenuItem()->getNormalImage());
}

// A first list that fails (refused, or its answer lost) leaves the tutorial waiting on the
// picker pointing at skip, which sets out alone, where its spotlight had nothing under it
// and took every touch.
TEST_F(ReinforcementPickerTest, AFailedFirstListLeavesTheTutorialSkipToSetOutAlone)
{
    guide()->m_CurrentFocusLocation = FriendHelpTableControl::kGuideReinforcement;
    FriendHelpTableControl* picker = openPicker({HttpReply::json(503, "{}"), HttpReply::closeWithoutAnswer()});
    ASSERT_NE(picker, nullptr);
    auto stageOpens = [this] {
        size_t count = 0;
        for (const testsupport::RecordedRequest& request : server->requests())
            count += request.method == "POST" && request.path == api("anabasis");
        return count;
    };
    size_t opens = 0;
    for (const char* list : {"refused", "answer lost"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(alerts().size(), 1u);
        ASSERT_EQ(guide()->getFocusNodeForLocation(FriendHelpTableControl::kGuideReinforcement),
                  picker->getSkipMenuItem()->getNormalImage());
        for (AlertControl* alert = shown<AlertControl>(); alert; alert = shown<AlertControl>())
            alert->removeFromParent();
        picker->onSkipMenuItem(picker->getSkipMenuItem());
        deliverAll();
        EXPECT_EQ(stageOpens(), ++opens) << "the stage starts";
        EXPECT_EQ(QuvJson::toInt(openBody()["section"]), 2);
        EXPECT_EQ(guide()->getFocusNodeForLocation(FriendHelpTableControl::kGuideReinforcement), nullptr);
        for (AlertControl* alert = shown<AlertControl>(); alert; alert = shown<AlertControl>())
            alert->removeFromParent();

        guide()->m_CurrentFocusLocation = FriendHelpTableControl::kGuideReinforcement;
        picker->onExit();
        picker->onEnter();
        deliverAll();
    }
    guide()->m_CurrentFocusLocation = 0;
}

// More players than the list's 300 points show, the list scrolled down by a finger before
// the step on the first row's button shows: the first row's cell now shows another player.
// The step follows the first row, not that cell: no button is lit while the row is out of
// sight, the screen is held and the buttons in sight start nothing, a finger on the list
// drags it back a row at a time, and the first player's row, in the cell it comes back
// in, is lit and its button starts the stage with that player's hero as the step's tap.
TEST_F(ReinforcementPickerTest, TheStepOnTheFirstRowFollowsItsRowOutOfSightAndBack)
{
    const std::string location = std::to_string(FriendHelpTableControl::kGuideReinforcement);
    write("guide.lua", "Pass3_Succeed_Table = {{type = 2, text = \"help\", location = " + location +
                           "}, {type = 2, text = \"next\", location = 99}}\n");
    std::string players;
    for (int i = 1; i <= 8; ++i)
        players += (i > 1 ? ", " : "") + player(uint64_t(i), ("P" + std::to_string(i)).c_str(), kHeroA, uint64_t(100 + i));
    FriendHelpTableControl* picker = openPicker({HttpReply::json(200, "{\"players\": [" + players + "]}")});
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getPlayers().size(), 8u);
    FriendHelpCell* first = cell(picker, 0);
    ASSERT_NE(first, nullptr);
    // A finger on a row's words, up (or down) by the rows' height and more, held, let go.
    auto drag = [this](float by) {
        CCRefPtr<CCTouch> finger = touchDown(200, 450);
        touchMove(finger.get(), 200, by > 0 ? 460 : 440);  // past the list's threshold
        const float from = by > 0 ? 460 : 440;
        for (int i = 1; i <= 10; ++i) {
            touchMove(finger.get(), 200, from + by * i / 10);
            tick(1.0f / 60);
        }
        touchUp(finger.get());
        tick(1.0f);
    };
    for (float by : {100.0f, 74.0f, 74.0f})
        drag(by);
    ASSERT_EQ(cell(picker, 0), nullptr) << "the first row still in sight";
    ASSERT_TRUE(first->getParent() && first->getIdx() != 0) << "its cell shows no other row";

    guide()->m_MainFinished = false;
    guide()->m_Step = 1500;
    flow()->getGuideHandler()->continueGuide();
    tick(1.0f);
    GuideSpotLightControl* spotlight = flow()->getGuideHandler()->getSpotLight();
    ASSERT_NE(spotlight, nullptr);
    const CCRect list(70, 330, 500, 300);
    // The first row lit exactly when in sight, no other; the screen held all along.
    auto expectOnlyTheFirstRowLit = [&](const std::string& when) {
        SCOPED_TRACE(when);
        FriendHelpCell* row = cell(picker, 0);
        EXPECT_EQ(spotlight->isLit(), row != nullptr);
        EXPECT_TRUE(spotlight->holdsTouches());
        render(SceneManager::sharedManager()->getMainScene());
        CCArray* cells = picker->getTableView()->getContainer()->getChildren();
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* shown = static_cast<FriendHelpCell*>(cells->objectAtIndex(i));
            const CCPoint button = shown->convertToWorldSpace(CCPoint(440, 37));
            EXPECT_EQ(picker->shouldIgnoreNodeEvent(shown->getHelpButtonNode()), shown->getIdx() != 0) << "row " << shown->getIdx();
            if (list.containsPoint(button)) {
                EXPECT_EQ(readPixel(int(button.x), int(button.y)) == uitest::kGreen, shown->getIdx() == 0)
                    << "row " << shown->getIdx() << ": " << readPixel(int(button.x), int(button.y));
            }
        }
    };
    expectOnlyTheFirstRowLit("the step shown with its row out of sight");
    for (unsigned int i = 1; i <= 5; ++i)
        if (FriendHelpCell* shown = cell(picker, i)) {
            const CCPoint button = shown->convertToWorldSpace(CCPoint(440, 37));
            if (list.containsPoint(button))
                tap(button.x, button.y);
        }
    deliverAll();
    EXPECT_EQ(lastRequest("POST", "anabasis").method, "") << "a stage started by another row";

    for (float by : {-74.0f, -74.0f, -100.0f}) {
        drag(by);
        expectOnlyTheFirstRowLit("dragged back by " + std::to_string(int(-by)));
    }
    FriendHelpCell* back = cell(picker, 0);
    ASSERT_NE(back, nullptr);
    tick(1.0f);
    const CCPoint button = back->convertToWorldSpace(CCPoint(440, 37));
    tap(button.x, button.y);
    deliverAll();
    EXPECT_EQ(QuvJson::toUInt64(openBody()["reinforcement"]), 101u);
    EXPECT_EQ(guide()->m_Step, 1501) << "the step was not taken";
    EXPECT_EQ(guide()->m_CurrentFocusLocation, 99);
    flow()->getGuideHandler()->forgetSession();
    guide()->m_CurrentFocusLocation = 0;
}

// Return pops the panel without starting anything; a tap the tutorial must ignore does
// nothing.
TEST_F(ReinforcementPickerTest, ReturnAndIgnoredTaps)
{
    write("guide.lua", "Pass3_Succeed_Table = {{type = 2, text = \"help\", location = " +
                           std::to_string(FriendHelpTableControl::kGuideReinforcement) + "}}\n");
    FriendHelpTableControl* picker = openPicker({HttpReply::json(200, kFourPlayers)});
    ASSERT_NE(picker, nullptr);
    // The spotlight on row 0.
    GuideHandler* tutorial = flow()->getGuideHandler();
    guide()->m_MainFinished = false;
    guide()->m_Step = 1500;
    tutorial->continueGuide();
    ASSERT_NE(tutorial->getSpotLight(), nullptr);
    EXPECT_TRUE(tutorial->getSpotLight()->isLit());
    picker->onFriendHelpCellSelectHelp(cell(picker, 1));
    picker->onSkipMenuItem(picker->getSkipMenuItem());
    deliverAll();
    EXPECT_EQ(lastRequest("POST", "anabasis").method, "") << "no stage started";
    EXPECT_EQ(TeamManager::sharedManager()->getReinforcementPlayer(), nullptr);
    tutorial->forgetSession();
    guide()->m_CurrentFocusLocation = 0;

    picker->onReturn(picker->getReturnMenuItem());
    settle();
    EXPECT_EQ(panelOnHome<FriendHelpTableControl>(), nullptr);
    EXPECT_EQ(lastRequest("POST", "anabasis").method, "");
    ASSERT_NE(panelOnHome<ChapterInfoControl>(), nullptr) << "the stage list comes back";
    EXPECT_TRUE(panelOnHome<ChapterInfoControl>()->isVisible());
}

} // namespace
