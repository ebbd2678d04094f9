// The home menu: its panel stack and 0.4 s timings on the hand-moved clock, the system bar
// with its feature gates, the main panel with its badges, the information bar and the
// broadcast ticker, the won item after a campaign battle and the entry operations.
#include "FlowTestSupport.h"
#include "Data/Reward.h"
#include "Flow/MainMenu.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/SettingsControl.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/BadgeControl.h"
#include "UI/SliderControl.h"

using namespace cc;
using namespace flowtest;

namespace {

// A 0.4 s timer runs a frame after 0.4 s: it starts its clock on its first frame.
const float kRestore = 0.4f + 2.0f / 60;

class HomeMenuTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        loadTables();
        // Daily modes from level 10 (invasion 10, hunt 15, ladder 12), the arena from
        // 20, the hero book from 8.
        write("open.lua", R"(Function_Open_Table = {{level = 10, functions = 3}, {level = 15, functions = 4},
            {level = 12, functions = 5}, {level = 20, functions = 2}, {level = 8, functions = 1}})");
        data()->m_GameConfig->m_ScriptConfig.loadConfig();
        answerHomeRequests();
        recordScreens();
        runMainScene();
        account()->m_PlayerLevel = 5;
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    MainMenu* openHome()
    {
        flow()->startHomeMenu();
        MainMenu* home = currentMenu<MainMenu>();
        tick(0.35f);  // the home group's entry
        return home;
    }

    // The visible children of the main layer by name (stand-ins by their name, the main
    // panel as "main", the settings panel as "settings").
    static std::vector<std::string> visiblePanels(MainMenu* home)
    {
        std::vector<std::string> names;
        CCArray* children = home->getMainLayer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (!child->isVisible())
                continue;
            if (TestPanel* panel = dynamic_cast<TestPanel*>(child))
                names.push_back(panel->name());
            else if (dynamic_cast<MainMenuControl*>(child))
                names.push_back("main");
            else if (dynamic_cast<SettingsControl*>(child))
                names.push_back("settings");
        }
        return names;
    }
};

TEST_F(HomeMenuTest, OpensOnTheHomeGroupWithItsBars)
{
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(SceneManager::sharedManager()->getHomeMenu(), home);
    EXPECT_EQ(home->getPlayerInfo()->getZOrder(), 2);
    EXPECT_EQ(home->getMainLayer()->getZOrder(), 3);
    EXPECT_EQ(home->getSystemMenu()->getZOrder(), 4);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroTeamControl", "main"}));
    ASSERT_EQ(home->getCurrentGroups().size(), 1u);
    EXPECT_EQ(home->getCurrentGroups()[0].size(), 2u);
    MainMenuControl* panel = home->getMainMenuControl();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), MainMenu::kTagMainPanel);
    EXPECT_TRUE(panel->getPosition().equals(CCPoint(320, 336)));
    EXPECT_EQ(data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicID, 10);
    deliverAll();
    // The broadcast with the menu, the four counters once the main panel has entered.
    const std::vector<std::string> requests = sent();
    for (const char* request : {"GET system/broadcast", "GET messages/count", "GET awards/count",
                                "GET friends/receive_powers/count", "GET groups/count"})
        EXPECT_EQ(std::count(requests.begin(), requests.end(), request), 1) << request;
}

// A panel opened from the main panel enters 0.4 s later; closing it brings back the very
// group it hid, 0.4 s later again.
TEST_F(HomeMenuTest, PanelStackRestoresTheHiddenGroupAfterPointFourSeconds)
{
    MainMenu* home = openHome();
    MainMenuControl* mainPanel = home->getMainMenuControl();
    panelLog.clear();
    home->onMainMenuControlSelectItem(mainPanel, MainMenuControlItem::kHero);
    EXPECT_EQ(panelLog, std::vector<std::string>({"exit HeroTeamControl"}));
    tick(0.39f);
    EXPECT_TRUE(visiblePanels(home).empty());
    tick(kRestore - 0.39f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"NPCAssetsTableControl"}));

    home->popTransitionView();
    tick(0.39f);
    EXPECT_TRUE(visiblePanels(home).empty());
    tick(kRestore - 0.39f);
    tick(0.35f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroTeamControl", "main"}));
    EXPECT_EQ(home->getMainMenuControl(), mainPanel);
    EXPECT_EQ(opened, std::vector<std::string>({"HeroTeamControl", "NPCAssetsTableControl"}));

    // The arrange-team button opens the team's card page in the same way.
    home->onMainMenuControlSelectItem(mainPanel, MainMenuControlItem::kArrangeTeam);
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroCardInfoControl"}));
    home->popTransitionView();
    tick(kRestore);
    tick(0.35f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroTeamControl", "main"}));

    // Two pushes within 0.4 s: only the second enters; the first waits under it.
    home->pushTransitionView(FlowScreens::panel("ShopControl"), 0.5f, 0.5f);
    tick(0.2f);
    home->pushTransitionView(FlowScreens::panel("RewardTableControl"), 0.5f, 0.5f);
    tick(kRestore - 0.2f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"RewardTableControl"}));
    home->popTransitionView();
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"ShopControl"}));

    // A pop within 0.4 s of a push is taken by the pending restore: the pushed panel shows.
    home->pushTransitionView(FlowScreens::panel("MessageTableControl"), 0.5f, 0.5f);
    tick(0.1f);
    home->popTransitionView();
    tick(kRestore - 0.1f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"MessageTableControl"}));
}

TEST_F(HomeMenuTest, SystemBarOpensItsPanelsBehindTheGates)
{
    MainMenu* home = openHome();
    SystemMenuControl* bar = home->getSystemMenu();
    home->onSystemMenuItem(bar, SystemMenuItem::kSettings);
    EXPECT_TRUE(bar->itemFor(SystemMenuItem::kSettings)->isSelected());
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"settings"}));
    // The same button again: only the highlight.
    home->onSystemMenuItem(bar, SystemMenuItem::kManual);
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"settings"}));
    EXPECT_TRUE(bar->itemFor(SystemMenuItem::kManual)->isSelected());

    // Below the daily modes' level and the arena's: a hint, the highlight stays.
    const struct {
        SystemMenuItem::ItemType item;
        const char* hint;
    } gates[] = {{SystemMenuItem::kDailyTasks, "10级开启日常任务"}, {SystemMenuItem::kArena, "20级开启校武"}};
    for (const auto& gate : gates) {
        home->onSystemMenuItem(bar, gate.item);
        EXPECT_EQ(hint(), gate.hint);
        EXPECT_FALSE(bar->itemFor(gate.item)->isSelected());
        EXPECT_TRUE(bar->itemFor(SystemMenuItem::kManual)->isSelected());
    }
    account()->m_PlayerLevel = 20;
    home->onSystemMenuItem(bar, SystemMenuItem::kArena);
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"ContestStartControl"}));

    // Home brings the home group 0.4 s later, unless another button comes first.
    home->onSystemMenuItem(bar, SystemMenuItem::kHome);
    tick(0.2f);
    home->onSystemMenuItem(bar, SystemMenuItem::kShop);
    tick(kRestore);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"ShopControl"}));
    home->onSystemMenuItem(bar, SystemMenuItem::kHome);
    tick(kRestore);
    tick(0.35f);
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroTeamControl", "main"}));
}

TEST_F(HomeMenuTest, MainPanelBadgesFollowTheCounters)
{
    MainMenu* home = openHome();
    MainMenuControl* panel = home->getMainMenuControl();
    ASSERT_NE(panel->getMessageBadge(), nullptr);
    GameMessageManager* counters = GameMessageManager::sharedManager();
    counters->setSystemMessageCount(3);
    EXPECT_TRUE(panel->getMessageBadge()->isVisible());
    EXPECT_STREQ(panel->getMessageBadge()->getBadgeLabel()->getString(), "3");
    counters->setSystemMessageCount(0);
    EXPECT_FALSE(panel->getMessageBadge()->isVisible());
    counters->setRewardMessageCount(2);
    EXPECT_TRUE(panel->getRewardBadge()->isVisible());
    // The hero book's badge waits for the book to open (level 8).
    counters->setJXLTotalMessageCount(4);
    EXPECT_FALSE(panel->getJXLBadge()->isVisible());
    account()->m_PlayerLevel = 8;
    counters->setJXLTotalMessageCount(4);
    EXPECT_TRUE(panel->getJXLBadge()->isVisible());

    // The book's button is gated by the same level.
    account()->m_PlayerLevel = 7;
    home->onMainMenuControlSelectItem(panel, MainMenuControlItem::kJXL);
    EXPECT_EQ(hint(), "8级开启将星录");
    EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"HeroTeamControl", "main"}));
}

TEST_F(HomeMenuTest, InformationBarShowsTheAccountAndScrollsTheBroadcast)
{
    account()->m_PlayerName = "Lord";
    account()->m_PlayerLevel = 3;
    account()->m_Prestige = 45;
    account()->setTongqianAmount(12345678901ull);
    account()->setPowerValue(35);
    MainMenu* home = openHome();
    PlayerInfoPanelControl* info = home->getPlayerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->getPlayerNameLabel()->getString(), "Lord");
    EXPECT_STREQ(info->getLevelLabel()->getString(), "3");
    EXPECT_STREQ(info->getWeiwangLabel()->getString(), "45/90");
    EXPECT_STREQ(info->getGoldAmountLabel()->getString(), "12345678901");
    EXPECT_STREQ(info->getPowerValueLabel()->getString(), "35/30");
    ASSERT_NE(info->getPowerBar(), nullptr);
    EXPECT_FLOAT_EQ(info->getPowerBar()->getValue(), 30);  // a full bar
    EXPECT_FLOAT_EQ(info->getWeiwangSlider()->getValue(), 45);
    account()->setPowerValue(12);
    EXPECT_STREQ(info->getPowerValueLabel()->getString(), "12/30");

    info->updateBroadcast("");
    EXPECT_FALSE(info->getBroadcastLabel()->isVisible());
    info->updateBroadcast("Welcome");
    tick(1.0f / 60);
    EXPECT_TRUE(info->getBroadcastLabel()->isVisible());
    EXPECT_NEAR(info->getBroadcastLabel()->getPositionX(), 300, 1);
    tick(15);
    const float width = info->getBroadcastLabel()->getContentSize().width;
    EXPECT_NEAR(info->getBroadcastLabel()->getPositionX(), (300 - width) / 2, 2);
    // A new line starts again from the right edge.
    info->updateBroadcast("Again");
    tick(1.0f / 60);
    EXPECT_NEAR(info->getBroadcastLabel()->getPositionX(), 300, 1);
}

// The bar follows the player record read again (as after an answer that could not be
// read): the level and prestige with the money, not the figures from before.
TEST_F(HomeMenuTest, InformationBarFollowsThePlayerRecordReadAgain)
{
    account()->m_PlayerLevel = 1;
    account()->m_Prestige = 10;
    account()->setTongqianAmount(7);
    MainMenu* home = openHome();
    PlayerInfoPanelControl* info = home->getPlayerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->getLevelLabel()->getString(), "1");
    EXPECT_STREQ(info->getWeiwangLabel()->getString(), "10/30");
    Json::Value record;
    ASSERT_TRUE(QuvJson::parse(R"({"level": 3, "prestige": 20, "golds": 500})", record));
    ASSERT_TRUE(data()->updatePlayerData(&record));
    EXPECT_STREQ(info->getLevelLabel()->getString(), "3");
    EXPECT_STREQ(info->getWeiwangLabel()->getString(), "20/90");
    EXPECT_FLOAT_EQ(info->getWeiwangSlider()->getValue(), 20);
    EXPECT_STREQ(info->getGoldAmountLabel()->getString(), "500");
}

TEST_F(HomeMenuTest, BroadcastTickerShowsARandomLineEachPeriod)
{
    freshServer();
    reply("GET", "system/broadcast", HttpReply::json(200, R"({"broadcast": ["Only line"], "interval": 2})"));
    answerHomeRequests();
    MainMenu* home = openHome();
    deliverAll();
    EXPECT_EQ(data()->m_SystemBroadcast->interval, 2.0f);
    CCLabelTTF* line = home->getPlayerInfo()->getBroadcastLabel();
    tick(19.5f);
    EXPECT_FALSE(logged("Update broadcast"));
    tick(0.6f);
    EXPECT_TRUE(logged("Update broadcast"));
    EXPECT_STREQ(line->getString(), "Only line");
}

// After a campaign battle a won item shows over the chapter map; closing it opens the
// chapter-complete menu when one is pending, then asks about the reinforcement.
TEST_F(HomeMenuTest, WonItemShowsOverTheChapterMapAndClosesToTheChapterReward)
{
    std::vector<std::string> menus;
    FlowScreens::shared().chapterCompleteMenu = [&](const std::string& name, Reward*) {
        menus.push_back("chapter complete " + name);
        return TestMenu::create("chapter complete");
    };
    NPCReward* won = new NPCReward();
    won->m_ModelID = 11;
    account()->m_UncheckedRewards.push_back(won);
    ChapterCompleteReward* chapterReward = new ChapterCompleteReward();
    chapterReward->m_Chapter = 1;
    data()->m_ChapterCompleteReward = chapterReward;

    MainMenu* home = MainMenu::menu();
    home->startWithChapterMap(1);
    SceneManager::sharedManager()->startMenu(home);
    EXPECT_EQ(opened, std::vector<std::string>({"ChapterMapControl 1", "won item"}));
    CCNode* popup = home->getMainLayer()->getChildByTag(MainMenu::kTagItemReward);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getPosition().equals(CCPoint(320, 480)));
    EXPECT_TRUE(account()->m_UncheckedRewards.empty());
    ASSERT_NE(itemRewardResponder, nullptr);

    itemRewardResponder->onItemRewardClose(nullptr);
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_NE(currentMenu<TestMenu>(), nullptr);
    EXPECT_FALSE(data()->hasChapterCompleteReward());
}

TEST_F(HomeMenuTest, LadderEntryShowsTheSummaryWithoutTokens)
{
    for (int tokens : {0, 2}) {
        opened.clear();
        data()->m_GGZJChallengeInfo->tokens = tokens;
        MainMenu* home = MainMenu::menu();
        home->startWithGGZJ();
        SceneManager::sharedManager()->startMenu(home);
        tick(kRestore);
        const char* ladder = tokens < 1 ? "GGZJSummaryControl" : "GGZJStartControl";
        EXPECT_EQ(opened, std::vector<std::string>({"DailyTaskControl", ladder}));
        EXPECT_EQ(visiblePanels(home), std::vector<std::string>({ladder}));
        home->popTransitionView();
        tick(kRestore);
        EXPECT_EQ(visiblePanels(home), std::vector<std::string>({"DailyTaskControl"}));
    }
}

} // namespace
