// The campaign result panels: the victory panel's stamps, texts, bar and reward slots,
// the defeat reasons, and the buttons handing back to the flow (the alert only with
// friendship points and every tutorial done).
#include "ResultFixtures.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/GuideManager.h"
#include "Flow/MainMenu.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "UI/CardSmallControl.h"
#include "UI/SliderControl.h"

using namespace cc;
using namespace resulttest;

namespace {

class PanelsTest : public ResultTest {
protected:
    void TearDown() override
    {
        for (Reward* reward : m_Rewards)
            delete reward;
        ResultTest::TearDown();
    }

    // The panel as the flow opens it: through its entry, over the after-battle menu.
    JiesuanWinControl* victory(JiesuanModel& settlement)
    {
        JiesuanWinControl* panel =
            dynamic_cast<JiesuanWinControl*>(FlowScreens::open(FlowScreens::shared().victoryPanel, "JiesuanWinControl",
                                                               settlement));
        if (panel)
            afterBattleMenu()->addChild(panel);
        return panel;
    }

    JiesuanLoseControl* defeat(int reason, unsigned long long power)
    {
        JiesuanLoseControl* panel = dynamic_cast<JiesuanLoseControl*>(
            FlowScreens::open(FlowScreens::shared().defeatPanel, "JiesuanLoseControl", reason, power));
        if (panel)
            afterBattleMenu()->addChild(panel);
        return panel;
    }

    template <class R>
    R* reward(unsigned int model)
    {
        R* made = new R();
        made->m_ModelID = model;
        m_Rewards.push_back(made);
        return made;
    }
    Reward* pills()
    {
        m_Rewards.push_back(new JJDReward());
        return m_Rewards.back();
    }
    Reward* chapter()
    {
        m_Rewards.push_back(new ChapterCompleteReward());
        return m_Rewards.back();
    }

    static CCMenuItemSprite* slot(JiesuanWinControl* panel, int tag)
    {
        return dynamic_cast<CCMenuItemSprite*>(panel->getItemMenu()->getChildByTag(tag));
    }
    static std::string slotName(JiesuanWinControl* panel, int tag)
    {
        return textOf(panel->getLabelNode()->getChildByTag(tag));
    }
    // A slot still showing its layout's face.
    static bool showsLayoutFace(CCMenuItemSprite* item)
    {
        CCSprite* face = dynamic_cast<CCSprite*>(item->getNormalImage());
        return face && face->isFrameDisplayed(frame("slot.png"));
    }

    std::vector<Reward*> m_Rewards;
};

TEST_F(PanelsTest, VictoryShowsTheSettlement)
{
    const struct {
        const char* status;
        bool perfect;
    } cases[] = {{"perfect", true}, {"good", false}, {"miss", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        JiesuanModel settlement;
        settlement.m_FightCopper = 120;
        settlement.m_StageCopper = 300;
        settlement.m_PrestigeGained = 15;
        settlement.m_PrestigeTotal = 45;
        settlement.m_LevelNeed = 90;
        settlement.m_PlayerLevel = 3;
        settlement.m_CombatPower = 12345678901ull;
        settlement.m_Result = c.status;
        JiesuanWinControl* panel = victory(settlement);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(panel->getTongguanTimeLabel()), "");
        EXPECT_EQ(textOf(panel->getWujiangNumLabel()), "");
        EXPECT_EQ(textOf(panel->getTongqianGetInBattleLabel()), "120");
        EXPECT_EQ(textOf(panel->getTongqianGetAfterBattleLabel()), "300");
        EXPECT_EQ(textOf(panel->getWeiwangLabel()), "+15");
        EXPECT_EQ(textOf(panel->getPlayerLevelLabel()), "3");
        EXPECT_EQ(textOf(panel->getZhandouliLabel()), "12345678901");
        EXPECT_EQ(panel->getStatusPerfect()->isVisible(), c.perfect);
        EXPECT_EQ(panel->getStatusPass()->isVisible(), !c.perfect);
        ASSERT_NE(panel->getPrestigeBar(), nullptr);
        EXPECT_FLOAT_EQ(panel->getPrestigeBar()->getValue(), 0.5f);
        EXPECT_FALSE(panel->getPrestigeBar()->isTouchEnabled());

        render(SceneManager::sharedManager()->getMainScene());
        EXPECT_EQ(readPixel(500, 800), c.perfect ? kYellow : kGreen) << "the stamp";
        EXPECT_EQ(readPixel(320, 100), kGreen) << "the confirm button wears the confirm face";
        EXPECT_EQ(readPixel(275, 600), kBlue) << "the bar's first half is filled";
        EXPECT_EQ(readPixel(365, 600), kDarkGrey) << "its second half is not";
        panel->removeFromParentAndCleanup(true);
    }
}

// A level that needs no prestige leaves the bar empty instead of dividing by zero.
TEST_F(PanelsTest, VictoryBarStaysEmptyWhenTheLevelNeedsNothing)
{
    JiesuanModel settlement;
    settlement.m_PrestigeTotal = 0;
    settlement.m_LevelNeed = 0;
    JiesuanWinControl* panel = victory(settlement);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getPrestigeBar()->getValue(), 0.0f);
}

// Three slots: each reward kind fills one with its card and name; rewards past the
// slots are not shown; slots past the rewards are hidden with their labels emptied; a
// kind the panel does not show keeps the slot as laid out.
TEST_F(PanelsTest, VictoryRewardSlotsFollowTheRewards)
{
    struct Slot {
        bool visible;
        const char* name;
        bool layoutFace;
    };
    const struct {
        const char* what;
        std::vector<Reward*> rewards;
        std::vector<Slot> slots;
    } cases[] = {
        {"hero, soul, equipment and one more",
         {reward<NPCReward>(kHero), reward<NPCSoulReward>(kHero), reward<EquipReward>(kSword),
          reward<EquipPieceReward>(kSword)},
         {{true, "甲", false}, {true, "甲将魂", false}, {true, "剑", false}}},
        {"a piece and pills",
         {reward<EquipPieceReward>(kSword), pills()},
         {{true, "剑碎片", false}, {true, "进阶丹", false}, {false, "", true}}},
        {"kinds without a picture", {chapter(), reward<NPCReward>(kHero)}, {{true, "slot", true}, {true, "甲", false}, {false, "", true}}},
        {"none", {}, {{false, "", true}, {false, "", true}, {false, "", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JiesuanModel settlement;
        for (Reward* won : c.rewards)
            settlement.addReward(won);
        JiesuanWinControl* panel = victory(settlement);
        ASSERT_NE(panel, nullptr);
        for (int tag = 0; tag < 3; ++tag) {
            SCOPED_TRACE(tag);
            CCMenuItemSprite* item = slot(panel, tag);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->isVisible(), c.slots[tag].visible);
            EXPECT_EQ(slotName(panel, tag), c.slots[tag].name);
            EXPECT_EQ(showsLayoutFace(item), c.slots[tag].layoutFace);
        }
        panel->removeFromParentAndCleanup(true);
    }

    // Drawn: the hero's card (blue, its quality) in the first slot, the soul's card with
    // its mark in the second, the sword's green card in the third.
    JiesuanModel settlement;
    settlement.addReward(reward<NPCReward>(kHero));
    settlement.addReward(reward<NPCSoulReward>(kHero));
    settlement.addReward(reward<EquipReward>(kSword));
    JiesuanWinControl* panel = victory(settlement);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<CardSmallControl*>(slot(panel, 0)->getNormalImage()), nullptr);
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(160 - 30, 300 - 40), kBlue);
    EXPECT_EQ(readPixel(480 - 30, 300 - 40), kGreen);
}

// Confirming removes the panel and goes on to the stage list; the reinforcement's thanks
// show only when friendship points were won and every tutorial is done.
TEST_F(PanelsTest, VictoryConfirmHandsBackToTheFlow)
{
    const struct {
        int friendship;
        bool tutorialsDone;
        bool alert;
    } cases[] = {{5, true, true}, {0, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.friendship) + (c.tutorialsDone ? " done" : " in tutorial"));
        SceneManager::sharedManager()->startMenu(TestMenu::create("after battle"));
        opened.clear();
        finishTutorials(c.tutorialsDone);
        JiesuanModel settlement;
        settlement.m_FriendshipGained = c.friendship;
        settlement.m_ReinforcementText = "Thanks for the help";
        CCRefPtr<JiesuanWinControl> panel(victory(settlement));
        ASSERT_TRUE(panel);
        if (!c.tutorialsDone) {
            EXPECT_EQ(GuideManager::getFocusNodeForGuideLocation(8), panel->getConfirmMenuItem()->getNormalImage());
        }

        tap(320, 100);
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_EQ(opened.back(), "stage table 0/0");
        EXPECT_EQ(alerts(), c.alert ? std::vector<std::string>{"Thanks for the help"} : std::vector<std::string>{});
        for (AlertControl* alert = shown<AlertControl>(); alert; alert = shown<AlertControl>())
            alert->removeFromParentAndCleanup(true);
    }
}

TEST_F(PanelsTest, DefeatShowsTheReason)
{
    const struct {
        int reason;
        const char* text;
    } cases[] = {{0, "失败原因：出战武将全部死亡"}, {1, "失败原因：达到时间限制"}, {2, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        JiesuanLoseControl* panel = defeat(c.reason, 18446744073709551615ull);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(panel->getFailReasonLabel()), c.text);
        EXPECT_EQ(textOf(panel->getZhandouliLabel()), "18446744073709551615");
        EXPECT_EQ(drawnAt(SceneManager::sharedManager()->getMainScene(), 320, 100), kGreen) << "the confirm face";
        panel->removeFromParentAndCleanup(true);
    }
}

// Confirm goes to the stage list; the two shortcuts open the hero or the equipment page of
// the home menu, which takes the panel away with the menu it lay on.
TEST_F(PanelsTest, DefeatButtonsHandBackToTheFlow)
{
    const struct {
        float x;
        const char* opens;
    } cases[] = {{320, "stage table 0/0"}, {160, "NPCAssetsTableControl"}, {480, "EquipAssetsTableControl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        SceneManager::sharedManager()->startMenu(TestMenu::create("after battle"));
        opened.clear();
        finishTutorials(false);
        CCRefPtr<JiesuanLoseControl> panel(defeat(0, 1));
        ASSERT_TRUE(panel);
        EXPECT_EQ(GuideManager::getFocusNodeForGuideLocation(7), panel->getConfirmMenuItem()->getNormalImage());
        tap(c.x, c.x == 320 ? 100 : 180);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.opens);
        EXPECT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_TRUE(alerts().empty());
    }
}

} // namespace
