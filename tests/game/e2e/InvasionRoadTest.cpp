// After the start road, the invasion end to end on the sample set and the stand-in server:
// a player grown to the invasion's level (the tutorial long finished) taps the system bar's
// daily hub, the invasion's entry and its start; the run is played by swipes until the
// invaders take the home; the result menu's treasure is collected through its copper popup,
// home to the hub; the copper and the run used are kept after a restart. Each screen is
// drawn and read back.
#include "AccountStore.h"
#include "RoadFixture.h"
#include "SampleModes.h"
#include "Screens/Modes/DailyTaskControl.h"
#include "Screens/Modes/ModeScreens.h"
#include "Screens/Modes/NMRQCompleteMenu.h"
#include "Screens/Modes/NMRQMoneyRewardControl.h"
#include "Screens/Modes/NMRQSceneTitlePanelControl.h"
#include "Screens/Modes/NMRQStartControl.h"

using namespace cc;
using namespace e2e;

namespace {

// The invasion opens at this level of the sample game's scripts.
const int kInvasionLevel = 12;

class InvasionRoadTest : public RoadFixture {
protected:
    // The game closed, the account grown in the stand-in's store to the level with the
    // tutorial finished (the weeks of play the road skips), and the game started again,
    // signed in to the home menu.
    void restartGrownTo(int level)
    {
        ASSERT_NO_FATAL_FAILURE(restartWithAccountChanged([level](standin::Account& account) {
            account.level = level;
            account.guideFinished = true;
        }));
        EXPECT_EQ(spotlight(), nullptr) << "no tutorial left";
    }

    // The program's start-up with the daily modes' screens.
    void startGameWithModes()
    {
        startGame();
        installModeScreens(FlowScreens::shared());
    }

    // The daily hub, tapped on the system bar.
    DailyTaskControl* openHub()
    {
        MainMenu* home = currentMenu<MainMenu>();
        if (!home)
            return nullptr;
        tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kDailyTasks));
        settle();
        return panelOnHome<DailyTaskControl>();
    }

    // The invasion's page, tapped on the hub, with today's runs from the server.
    NMRQStartControl* openInvasionPage()
    {
        DailyTaskControl* hub = openHub();
        EXPECT_NE(hub, nullptr) << testing::PrintToString(missingFileLines(m_Log->text));
        if (!hub)
            return nullptr;
        EXPECT_TRUE(hub->getNMRQMenuItem()->isVisible());
        tapNode(hub->getNMRQMenuItem());
        deliverAll();
        settle();
        return panelOnHome<NMRQStartControl>();
    }

    static std::string text(CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

    // Whether the node shows in the whole frame: across its middle the frame drawn with it
    // differs from the frame drawn without it.
    bool drawnOver(CCNode* node)
    {
        const CCRect box = screenBox(node);
        const int y = int(box.origin.y + box.size.height / 2);
        std::vector<testsupport::Pixel> with, without;
        for (bool visible : {false, true}) {
            node->setVisible(visible);
            drawFrame();
            for (int x = int(box.getMinX()); x < int(box.getMaxX()); x += 2)
                (visible ? with : without).push_back(uitest::readPixel(x, y));
        }
        return !with.empty() && !(with == without);
    }
};

TEST_F(InvasionRoadTest, AnInvasionPlayedBySwipesIsCollectedAndKeptAfterARestart)
{
    startGameWithModes();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    ASSERT_NO_FATAL_FAILURE(restartGrownTo(kInvasionLevel));
    const sample::InvasionSettings& settings = sample::invasion();
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    const uint64_t copperBefore = account->m_TongqianAmount;
    const uint64_t staminaBefore = account->m_PowerValue;
    ASSERT_GE(staminaBefore, uint64_t(settings.stamina));

    NMRQStartControl* page = openInvasionPage();
    ASSERT_NE(page, nullptr) << hint() << testing::PrintToString(alerts());
    const std::string runs = "/" + std::to_string(settings.dailyRuns);
    EXPECT_EQ(text(page->getCountLabel()), "0" + runs);
    EXPECT_EQ(text(page->getTiliLabel()), std::to_string(settings.stamina));
    EXPECT_TRUE(drawnOver(page->getStartMenuItem()));

    tapNode(page->getStartMenuItem());
    deliverAll();
    // The loading view, then the battle it builds a frame later.
    tick(1.0f / 60);
    tick(1.0f / 60);
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_TRUE(scene && scene->getGameLayer()) << hint() << testing::PrintToString(alerts())
                                                << testing::PrintToString(missingFileLines(m_Log->text));
    NMRQSceneTitlePanelControl* title = dynamic_cast<NMRQSceneTitlePanelControl*>(scene->getNMRQTitlePanel());
    ASSERT_NE(title, nullptr);
    tick(1.0f / 30);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(text(title->getHomeHealthLabel()), "100%");
    EXPECT_EQ(text(title->getTreasureCountLabel()), "0");
    EXPECT_TRUE(drawnOver(title->getHomeHealthLabel())) << "the invasion's panel over the field";

    // The home's life as the panel shows it, each change once, and the most treasure seen.
    std::vector<std::string> lives{"100%"};
    int treasure = 0;
    std::vector<std::string> lessons;
    const bool ended = playBattleBySwipes(lessons, [&] {
        GameScene* now = SceneManager::sharedManager()->currentGameScene();
        NMRQSceneTitlePanelControl* panel =
            now ? dynamic_cast<NMRQSceneTitlePanelControl*>(now->getNMRQTitlePanel()) : nullptr;
        if (panel) {
            if (lives.back() != text(panel->getHomeHealthLabel()))
                lives.push_back(text(panel->getHomeHealthLabel()));
            treasure = std::max(treasure, std::atoi(text(panel->getTreasureCountLabel()).c_str()));
        }
        return currentMenu<NMRQCompleteMenu>() != nullptr;
    });
    EXPECT_FALSE(ended) << "no campaign panel";
    EXPECT_TRUE(lessons.empty()) << "no tutorial in the battle";
    EXPECT_GT(m_Swipes, 0);
    NMRQCompleteMenu* result = currentMenu<NMRQCompleteMenu>();
    ASSERT_NE(result, nullptr) << "the home never fell: " << testing::PrintToString(lives) << hint();
    EXPECT_GE(lives.size(), 3u) << "the home's life fell squad by squad";
    EXPECT_EQ(lives.back(), "0%");
    EXPECT_GT(treasure, 0) << "invaders were killed";

    // The server's treasure, paid in copper.
    const uint64_t mines = std::stoull(text(result->getTreasureCountLabel()));
    EXPECT_GT(mines, 0u) << "squads stopped";
    EXPECT_EQ(result->getCopperReward(), mines * uint64_t(settings.treasurePrice));
    EXPECT_EQ(account->m_TongqianAmount, copperBefore + result->getCopperReward());
    EXPECT_EQ(account->m_PowerValue, staminaBefore - uint64_t(settings.stamina));
    EXPECT_TRUE(drawnOver(result->getCollectMenuItem()));
    const uint64_t copperWon = result->getCopperReward();

    tapNode(result->getCollectMenuItem());
    NMRQMoneyRewardControl* popup = shown<NMRQMoneyRewardControl>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getCopperLabel()), std::to_string(copperWon));
    tick(0.1f);
    EXPECT_TRUE(drawnOver(popup->getCloseButtonMenuItem()));
    tapNode(popup->getCloseButtonMenuItem());
    EXPECT_EQ(shown<NMRQMoneyRewardControl>(), nullptr);
    settle();
    ASSERT_NE(currentMenu<MainMenu>(), nullptr) << testing::PrintToString(alerts());
    EXPECT_NE(panelOnHome<DailyTaskControl>(), nullptr) << "home at the daily hub";
    expectNoMissingFiles();

    // After a restart the copper and the run used are the server's.
    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    installModeScreens(FlowScreens::shared());
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->m_TongqianAmount, copperBefore + copperWon);
    EXPECT_EQ(account->m_PowerValue, staminaBefore - uint64_t(settings.stamina));
    page = openInvasionPage();
    ASSERT_NE(page, nullptr) << hint() << testing::PrintToString(alerts());
    EXPECT_EQ(text(page->getCountLabel()), "1" + runs);
    expectNoMissingFiles();
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

} // namespace
