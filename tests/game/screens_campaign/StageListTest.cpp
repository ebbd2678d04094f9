// The stage list: its rows from the level scripts and the player's stage records, drawn
// and read back; the title by chapter and difficulty; the refill on the flow's
// notification; the entry checks (stamina, then the day's count) and what each asks of
// the server; the way on to the reinforcement picker.
#include "CampaignTestSupport.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/LevelInfoControl.h"
#include "UI/CardSmallControl.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "UI/CustomSprites.h"

using namespace cc;
using namespace campaigntest;

namespace {

class StageListTest : public CampaignTest {
protected:
    // The stage list of a chapter, filled and entered on the main scene.
    ChapterInfoControl* showStages(int chapter, int difficulty = 0)
    {
        ChapterInfoControl* panel = ChapterInfoControl::control();
        if (!panel)
            return nullptr;
        panel->setPosition(CCPoint(320, 480));
        SceneManager::sharedManager()->getMainScene()->addChild(panel, 5);
        panel->showChapter(data()->scriptConfig().getChapterStageInfo(chapter), difficulty, false);
        return panel;
    }
    static LevelInfoControl* row(ChapterInfoControl* panel, unsigned int index)
    {
        return dynamic_cast<LevelInfoControl*>(panel->getTableView()->cellAtIndex(index));
    }
    static std::string text(CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

// Stages 1 to 3 passed of five: the list shows 1 to 4, each row with its script's name,
// today's count against the limit (none without a limit), copper, first drop and stamp.
TEST_F(StageListTest, ListsStagesUpToTheFirstLockedOneWithTheirRecords)
{
    stageRecord(1, 1).state = StageChallengeInfo::kStatePerfect;
    stageRecord(1, 1).count = 1;
    stageRecord(1, 2).state = StageChallengeInfo::kStatePassed;
    stageRecord(1, 2).count = 7;
    stageRecord(1, 3).state = StageChallengeInfo::kStatePassed;
    ChapterInfoControl* panel = showStages(1);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRows().size(), 4u);
    EXPECT_TRUE(panel->getTableView()->getContentOffset().equals(CCPointZero)) << "four rows open at the end of the list";
    EXPECT_EQ(text(panel->getTitleLabel()), "长安");
    EXPECT_TRUE(panel->getTitleSprite()->isVisible());
    EXPECT_TRUE(panel->getTitleSprite()->isFrameDisplayed(frame("QUV_UI_Battle_Changan.png")));
    EXPECT_TRUE(panel->getTitleBackground()->isFrameDisplayed(frame("QUV_UI_Button_Red.png")));
    EXPECT_EQ(text(panel->getDescriptionLabel()), "About 长安");

    const struct {
        const char* name;
        const char* count;  // null: hidden
        const char* copper;
        const char* drop;   // null: hidden
        ccColor3B dropColour;
        const char* stamp;  // null: hidden
    } expected[] = {
        {"Stage 1-1", "今日：1 / 3", "100", "Brute", CustomSprites::getQualityColor(3), "QUV_UI_Perfect.png"},
        {"Stage 1-2", nullptr, "200", nullptr, ccWHITE, "QUV_UI_Pass.png"},
        {"Stage 1-3", "今日：0 / 3", "300", "Longsword", CustomSprites::getQualityColor(4), "QUV_UI_Pass.png"},
        {"Stage 1-4", "今日：0 / 3", "400", "", CustomSprites::getQualityColor(1), nullptr},
    };
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        LevelInfoControl* cell = row(panel, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTag(), int(i) + 1);
        EXPECT_EQ(text(cell->getStageNameLabel()), expected[i].name);
        EXPECT_EQ(cell->getChallengeTimesLabel()->isVisible(), expected[i].count != nullptr);
        if (expected[i].count) {
            EXPECT_EQ(text(cell->getChallengeTimesLabel()), expected[i].count);
        }
        EXPECT_EQ(text(cell->getCopperRewardLabel()), expected[i].copper);
        EXPECT_EQ(cell->getNPCRewardLabel()->isVisible(), expected[i].drop != nullptr);
        EXPECT_EQ(cell->getNPCRewardTitleLabel()->isVisible(), expected[i].drop != nullptr);
        if (expected[i].drop) {
            EXPECT_EQ(text(cell->getNPCRewardLabel()), expected[i].drop);
            const ccColor3B colour = cell->getNPCRewardLabel()->getColor();
            EXPECT_TRUE(colour.r == expected[i].dropColour.r && colour.g == expected[i].dropColour.g &&
                        colour.b == expected[i].dropColour.b);
        }
        EXPECT_EQ(cell->getPassResultSprite()->isVisible(), expected[i].stamp != nullptr);
        if (expected[i].stamp) {
            EXPECT_TRUE(cell->getPassResultSprite()->isFrameDisplayed(frame(expected[i].stamp)));
        }
        EXPECT_TRUE(cell->getAvatarCard()->isVisible()) << "the featured character has a ready pose";
        EXPECT_TRUE(cell->getBackground()->isFrameDisplayed(frame("QUV_UI_List_ContentFrame.png")));
    }

    // Drawn: the first row of the list (at the top of the 300-point frame) shows its pass
    // stamp at its right end once the list is scrolled to its start.
    panel->getTableView()->setContentOffset(panel->getTableView()->minContainerOffset());
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(70 + 460, 330 + 300 - 37 - 74), kPassStamp) << "the second row's stamp";
    EXPECT_EQ(readPixel(70 + 400, 330 + 300 - 37 - 74), uitest::kGrey) << "the row's frame";
}

// The elite list, a chapter without a title picture and a short list: purple title, the
// elite row frame, the name in text only, and the offset the table chose.
TEST_F(StageListTest, EliteChapterWithoutTitlePicture)
{
    ChapterInfoControl* panel = showStages(2, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getTitleBackground()->isFrameDisplayed(frame("QUV_UI_Button_Purple.png")));
    EXPECT_FALSE(panel->getTitleSprite()->isVisible());
    EXPECT_EQ(text(panel->getTitleLabel()), "Marsh");
    ASSERT_EQ(panel->getRows().size(), 1u) << "stage 2 waits for stage 1 on elite";
    EXPECT_TRUE(panel->getTableView()->getContentOffset().equals(panel->getTableView()->minContainerOffset()))
        << "a short list keeps the table's own offset";
    EXPECT_TRUE(row(panel, 0)->getBackground()->isFrameDisplayed(frame("QUV_UI_List_ContentFrame_Super.png")));
    EXPECT_EQ(text(row(panel, 0)->getCopperRewardLabel()), "200") << "the hard award table";
}

// The flow's notification after a battle refills the rows from the records.
TEST_F(StageListTest, RefillsWhenTheStageRecordsChange)
{
    ChapterInfoControl* panel = showStages(1);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRows().size(), 1u);
    stageRecord(1, 1).state = StageChallengeInfo::kStatePassed;
    stageRecord(1, 1).count = 2;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_stage_challengeinfo_update");
    ASSERT_EQ(panel->getRows().size(), 2u);
    EXPECT_EQ(text(row(panel, 0)->getChallengeTimesLabel()), "今日：2 / 3");
}

// The entry checks in their order: stamina first (its price is asked and nothing else),
// then the day's count (the reset price is asked and the order remembered), else the
// reinforcement picker of the stage opens and fetches its players.
TEST_F(StageListTest, EntryChecksAskForStaminaThenTheDaysCount)
{
    reply("GET", "shop/powers", HttpReply::json(200, R"({"price": 10, "times": 1})"));
    reply("GET", "shop/anabasis", HttpReply::json(200, R"({"price": 20})"));
    reply("GET", "friends/reinforcements", HttpReply::json(200, R"({"friends": [], "players": [], "invites": []})"));
    const struct {
        const char* name;
        int stage;
        uint64_t stamina;
        int today;
        const char* request;
        bool orderRemembered;
        bool pickerOpened;
    } cases[] = {
        {"enough of both", 1, 50, 2, "GET friends/reinforcements", false, true},
        {"too little stamina", 1, 5, 0, "GET shop/powers", false, false},
        {"too little stamina and at the limit", 1, 5, 3, "GET shop/powers", false, false},
        {"at the day's limit", 1, 50, 3, "GET shop/anabasis", true, false},
        {"no daily limit", 2, 50, 40, "GET friends/reinforcements", false, true},
    };
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    stageRecord(1, 1).state = StageChallengeInfo::kStatePassed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t mark = requestsSoFar();
        data()->cancelRecoverStageChallengeOrder();
        account()->m_PowerValue = c.stamina;
        stageRecord(1, c.stage).count = c.today;
        FriendHelpTableControl* before = panelOnHome<FriendHelpTableControl>();
        ChapterInfoControl::openStage(1, c.stage, 0);
        settle();
        deliverAll();
        // What the home menu asks on its own (its counters and broadcast) aside.
        std::vector<std::string> asked;
        for (const std::string& made : sentSince(mark))
            if (made.find("count") == std::string::npos && made != "GET system/broadcast")
                asked.push_back(made);
        EXPECT_EQ(asked, std::vector<std::string>({c.request}));
        EXPECT_EQ(data()->m_RecoverStageChallengeOrder != nullptr, c.orderRemembered);
        if (c.orderRemembered) {
            EXPECT_EQ(data()->m_RecoverStageChallengeOrder->stageInfo.stage, c.stage);
            EXPECT_EQ(data()->m_RecoverStageChallengeOrder->value, 0);
        }
        FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
        EXPECT_EQ(picker != nullptr && picker != before, c.pickerOpened);
        if (c.pickerOpened) {
            EXPECT_EQ(picker->getTargetChapter(), 1);
            EXPECT_EQ(picker->getTargetStage(), c.stage);
            home->popTransitionView();
            settle();
        }
        for (AlertControl* alert = shown<AlertControl>(); alert; alert = shown<AlertControl>())
            alert->removeFromParent();
    }
}

// A tap on a row of a stage list pushed by the home menu runs the checks of that row's
// stage and reports the tutorial's location of the row.
TEST_F(StageListTest, TappingARowOpensItsStage)
{
    reply("GET", "friends/reinforcements", HttpReply::json(200, R"({"friends": [], "players": [], "invites": []})"));
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    stageRecord(1, 1).state = StageChallengeInfo::kStatePassed;
    home->startWithChapterTable(1, 0);
    settle();
    ChapterInfoControl* panel = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRows().size(), 2u);
    EXPECT_EQ(guide()->getFocusNodeForLocation(ChapterInfoControl::kGuideFirstStage), row(panel, 0))
        << "the tutorial points at chapter 1's first rows once the panel has entered";
    EXPECT_EQ(guide()->getFocusNodeForLocation(ChapterInfoControl::kGuideSecondStage), row(panel, 1));

    // The list's top row sits at the top of the 300-point frame starting at y 330.
    tap(320, 330 + 300 - 74 - 37);
    settle();
    deliverAll();
    FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getTargetStage(), 2);
}

} // namespace
