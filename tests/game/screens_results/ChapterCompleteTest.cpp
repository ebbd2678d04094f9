// The chapter complete menu: its texts from the chapter's name and reward, its two
// buttons' faces, and the ways on through the flow.
#include "ResultFixtures.h"
#include "Data/ChapterTable.h"
#include "Data/GameConfig.h"
#include "Data/Reward.h"
#include "Flow/MainMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "Screens/Campaign/ChapterCompleteMenu.h"

using namespace cc;
using namespace resulttest;

namespace {

class ChapterCompleteTest : public ResultTest {
protected:
    // The menu the flow shows for the pending reward of a chapter of the configuration.
    ChapterCompleteMenu* showFor(int chapter, const char* name, int64_t ingots, int64_t copper)
    {
        ChapterStageInfo info;
        info.id = chapter;
        info.name = name;
        info.num = 5;
        data()->m_GameConfig->m_ScriptConfig.m_ChapterTable.m_Chapters.push_back(info);
        ChapterCompleteReward* pending = new ChapterCompleteReward();
        pending->m_Chapter = chapter;
        pending->m_Yuanbao = ingots;
        pending->m_Tongqian = copper;
        data()->m_ChapterCompleteReward = pending;
        flow()->startChapterCompleteRewardMenu();
        return currentMenu<ChapterCompleteMenu>();
    }
};

TEST_F(ChapterCompleteTest, TextsNameTheChapterAndTheReward)
{
    const struct {
        int64_t ingots, copper;
        const char* ingotText;
        const char* copperText;
    } cases[] = {{50, 12000, "+50", "+12000"}, {0, 0, "+0", "+0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ingotText);
        ChapterCompleteMenu* menu = showFor(1, "Hills", c.ingots, c.copper);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(textOf(menu->getTitleLabel()), "恭喜主公成功攻占Hills");
        EXPECT_EQ(textOf(menu->getCongratulationLabel()),
                  "精英关卡 \u2014 Hills现已开放，通关可获得大量经验、铜钱，还可获得武将装备！");
        EXPECT_EQ(textOf(menu->getDollarRewardLabel()), c.ingotText);
        EXPECT_EQ(textOf(menu->getCopperRewardLabel()), c.copperText);
        EXPECT_FALSE(data()->hasChapterCompleteReward()) << "the flow clears the pending reward";
        data()->m_GameConfig->m_ScriptConfig.m_ChapterTable.m_Chapters.clear();
    }

    // Without a pending reward the amounts read +0.
    GameMenu* bare = FlowScreens::open(FlowScreens::shared().chapterCompleteMenu, "ChapterCompleteMenu",
                                       std::string("Plains"), static_cast<Reward*>(nullptr));
    ChapterCompleteMenu* menu = dynamic_cast<ChapterCompleteMenu*>(bare);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(textOf(menu->getTitleLabel()), "恭喜主公成功攻占Plains");
    EXPECT_EQ(textOf(menu->getDollarRewardLabel()), "+0");
}

// The buttons wear their faces, greyed while pressed: elite red at (200, 200), next green
// at (440, 200).
TEST_F(ChapterCompleteTest, ButtonsWearTheirFaces)
{
    ChapterCompleteMenu* menu = showFor(1, "Hills", 1, 1);
    ASSERT_NE(menu, nullptr);
    for (CCMenuItemImage* item : {menu->getChallengeHardMenuItem(), menu->getChallengeNextMenuItem()}) {
        ASSERT_NE(item, nullptr);
        EXPECT_NE(dynamic_cast<CCRenderTexture*>(item->getSelectedImage()), nullptr);
    }
    render(SceneManager::sharedManager()->getMainScene());
    EXPECT_EQ(readPixel(200, 200), kRed);
    EXPECT_EQ(readPixel(440, 200), kGreen);
}

// Elite: the chapter map on the elite difficulty. Next: the next chapter's stage list
// when the configuration has it, else the chapter map on the same difficulty.
TEST_F(ChapterCompleteTest, ButtonsLeadOnThroughTheFlow)
{
    const struct {
        const char* what;
        float x;
        bool nextConfigured;
        const char* opens;
    } cases[] = {{"elite", 200, false, "ChapterMapControl 1"},
                 {"next chapter", 440, true, "stage table 1/0"},
                 {"no next chapter", 440, false, "ChapterMapControl 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data()->m_GameConfig->m_ScriptConfig.m_ChapterTable.m_Chapters.clear();
        // The battle had no level script: its chapter counts as 0, so the next is chapter 1.
        ChapterCompleteMenu* menu = showFor(c.nextConfigured ? 1 : 7, "Hills", 1, 1);
        ASSERT_NE(menu, nullptr);
        opened.clear();
        tap(c.x, 200);
        EXPECT_NE(currentMenu<MainMenu>(), nullptr);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.opens);
    }
}

} // namespace
