// The start road and the first campaign stage end to end, as a newcomer meets them on a fresh
// machine: the sample resource set written by its tool, the stand-in game server on loopback
// with its own database, and the game's flow with its screens driven by touches (taps where
// the tutorial points, swipes in the battle), with each screen drawn offscreen and read back.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "../flow/FlowTestSupport.h"
#include "Battle/BattleGuideControls.h"
#include "Battle/Character.h"
#include "Battle/GameScene.h"
#include "Battle/GameSceneInfo.h"
#include "Battle/GameStateModel.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "UI/LoadingMenu.h"
#include "Flow/MainMenu.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/SplashLoadingView.h"
#include "Flow/StartMenu.h"
#include "Flow/SystemMenuControl.h"
#include "GameServer.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "HttpFront.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/NetworkManager.h"
#include "Player/GameAchievement.h"
#include "SampleCampaign.h"
#include "SampleResources.h"
#include "Screens/Campaign/CampaignScreens.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "Screens/Campaign/ResultScreens.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "SwipePilot.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/GuideTipControl.h"
#include "UI/UIServices.h"

using namespace cc;
using namespace flowtest;
using uitest::readPixel;

namespace {

constexpr int kPlatformIPhone = 4;

// This device, as the program's start-up names it.
QuvDeviceIdentity thisDevice() { return QuvDeviceIdentity(0, "e2e-device-0001"); }

// Whether a pixel's colour is within the tolerance of the sample art's colour, whatever
// the alpha left in the framebuffer.
bool nearRgb(const testsupport::Pixel& pixel, uint32_t rgb, int tolerance)
{
    return std::abs(pixel.r - int(rgb >> 16 & 0xff)) <= tolerance && std::abs(pixel.g - int(rgb >> 8 & 0xff)) <= tolerance &&
           std::abs(pixel.b - int(rgb & 0xff)) <= tolerance;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool orange(const testsupport::Pixel& pixel) { return pixel.r > pixel.g + 30 && pixel.g > pixel.b + 30; }

// The flow's fixture with the sample set in place of its own files and the stand-in server
// in place of its scripted one.
class StartRoadTest : public flowtest::FlowTest {
protected:
    void SetUp() override
    {
        // Before anything reads this device's identity.
        QuvUtils::setDeviceIdentityProvider(&thisDevice);
        FlowTest::SetUp();
        const std::vector<std::string> failures = sampleresources::writeSampleResources(m_Folders->resources());
        ASSERT_TRUE(failures.empty()) << failures.front();
        m_Database = m_Folders->data() + "standin.sqlite3";
        startServer();
    }

    void TearDown() override
    {
        stopServer();
        QuvUtils::setDeviceIdentityProvider(nullptr);
        FlowTest::TearDown();
    }

    void startServer()
    {
        m_Game.reset(new standin::GameServer());
        standin::GameServer::Options options;
        options.databasePath = m_Database;
        options.clock = [] { return int64_t(1'800'000'000); };
        options.seed = 11;
        std::string error;
        ASSERT_TRUE(m_Game->open(options, error)) << error;
        m_Front.reset(new standin::HttpFront(*m_Game));
        ASSERT_TRUE(m_Front->bind("127.0.0.1", 0, error)) << error;
        m_Serving = std::thread([this] { m_Front->run(); });
        QuvAPIHelper::setBaseURL(m_Front->baseUrl());
    }

    void stopServer()
    {
        if (m_Front)
            m_Front->stop();
        if (m_Serving.joinable())
            m_Serving.join();
        m_Front.reset();
        m_Game.reset();
    }

    // What the game's start-up does, from the resource scale to the splash.
    void startGame()
    {
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
        UIServices::install();
        installCampaignScreens(FlowScreens::shared());
        installResultScreens(FlowScreens::shared());
        flow()->startSplashLoadingView();
        m_SceneRunning = true;
        director->drawScene();
    }

    // The game closed: its scenes and singletons go, the saved data stays.
    void endGame()
    {
        NetworkManager::sharedManager()->removeAllTask();
        QuvHttpClient::destroyInstance();
        DeferredCalls::purgeSharedDeferredCalls();
        freshFlow();
        IBattleSpriteFactory::install(nullptr);
        director->end();
        director->mainLoop();
        director = testsupport::directorOnTestWindow();
        m_SceneRunning = false;
        resetSingletons();
    }

    // The splash's preloading run to its end: the start item shows.
    SplashLoadingView* splashReady()
    {
        SplashLoadingView* splash = shown<SplashLoadingView>();
        for (int frame = 0; splash && frame < 200 && !splash->getStartMenuItem()->isVisible(); ++frame)
            tick(1.0f / 60);
        return splash;
    }

    // Draws the running scene as a frame of the game.
    void drawFrame() { render(director->getRunningScene()); }

    // Where the screen shows a node: its own box, or for a node of no size (a table's row)
    // the boxes of what it holds.
    static CCRect screenBox(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        if (size.width > 0 && size.height > 0) {
            const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
            const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
            return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                          std::fabs(high.y - low.y));
        }
        CCRect box;
        bool any = false;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            const CCRect child = screenBox(static_cast<CCNode*>(children->objectAtIndex(i)));
            if (child.size.width <= 0 || child.size.height <= 0)
                continue;
            if (!any) {
                box = child;
                any = true;
                continue;
            }
            const float left = std::min(box.getMinX(), child.getMinX()), bottom = std::min(box.getMinY(), child.getMinY());
            box = CCRect(left, bottom, std::max(box.getMaxX(), child.getMaxX()) - left,
                         std::max(box.getMaxY(), child.getMaxY()) - bottom);
        }
        return box;
    }

    // A tap on the middle of a node, where the screen shows it.
    void tapNode(CCNode* node)
    {
        const CCRect box = screenBox(node);
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }

    // A finger drawn 60 points across the middle of the screen.
    void swipe(QUV_DIRECT way)
    {
        const CCPoint step = QuvUtils::getVector(way) * 60.0f;
        CCRefPtr<CCTouch> finger = touchDown(320, 480);
        touchMove(finger.get(), 320 + step.x / 2, 480 + step.y / 2);
        touchMove(finger.get(), 320 + step.x, 480 + step.y);
        touchUp(finger.get());
    }

    // The tutorial's tip over the running scene, or null.
    static GuideTipControl* guideTip()
    {
        CCArray* children = CCDirector::sharedDirector()->getRunningScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (GuideTipControl* tip = dynamic_cast<GuideTipControl*>(children->objectAtIndex(i)))
                return tip;
        return nullptr;
    }

    // The tip's text, after it has faded in; its button tapped, the step goes to the server.
    std::string confirmGuideTip()
    {
        GuideTipControl* tip = guideTip();
        if (!tip)
            return "";
        tick(1.0f);
        const std::string text = tip->getGuideLabel()->getString();
        tapNode(tip->getClickMenuItem());
        deliverAll();
        return text;
    }

    // The tutorial's spotlight now shown, or null, and its words.
    static GuideSpotLightControl* spotlight() { return flow()->getGuideHandler()->getSpotLight(); }
    static std::string spotlightText()
    {
        GuideSpotLightControl* shown = spotlight();
        return shown && shown->getHintLabel() ? shown->getHintLabel()->getString() : "";
    }

    // The battle's tutorial overlay of the class over the battle scene, or null.
    template <class Overlay>
    static Overlay* battleOverlay(GameScene* scene)
    {
        CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Overlay* overlay = dynamic_cast<Overlay*>(children->objectAtIndex(i)))
                return overlay;
        return nullptr;
    }

    // Frames of the battle, as a newcomer plays it: the tutorial's overlays are followed
    // (two swipes, then three taps anywhere), and otherwise the line is steered by swipes
    // towards the enemies, until a result view opens or 3 minutes of battle have run.
    bool playBattleBySwipes(std::vector<std::string>& lessons)
    {
        e2e::SwipePilot pilot;
        auto ended = [] { return resultPanel<JiesuanWinControl>() || resultPanel<JiesuanLoseControl>(); };
        for (int frame = 0; frame < 180 * 30 && !ended(); ++frame) {
            tick(1.0f / 30);
            if (QuvHttpClient::getInstance()->getPendingCount() > 0)
                deliverAll();
            GameScene* scene = SceneManager::sharedManager()->currentGameScene();
            if (!scene || !scene->getGameLayer() || GameStateModel::sharedModel()->isLevelCompleted())
                continue;
            if (battleOverlay<BattleGuideSlideRightControl>(scene)) {
                lessons.push_back("swipe right");
                swipe(QUV_DIRECT_RIGHT);
            } else if (battleOverlay<BattleGuideSlideUpControl>(scene)) {
                lessons.push_back("swipe up");
                swipe(QUV_DIRECT_UP);
            } else if (battleOverlay<BattleGuideTapControl>(scene)) {
                lessons.push_back("tap");
                tap(320, 480);
            } else if (scene->getSlideLayer()->isTouchEnabled()) {
                Team* line = scene->getGameLayer()->getPlayerTeam();
                const QUV_DIRECT way = pilot.choose(scene->getGameLayer());
                if (line && line->getLeader() && way != line->getDirect()) {
                    swipe(way);
                    ++swipes;
                }
            }
        }
        return ended();
    }

    // The result panel of the class over the after-battle view, or null.
    template <class Panel>
    static Panel* resultPanel()
    {
        GameMenu* menu = SceneManager::sharedManager()->getMenuScene()->getCurrentMenu();
        CCArray* children = menu ? menu->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Panel* panel = dynamic_cast<Panel*>(children->objectAtIndex(i)))
                return panel;
        return nullptr;
    }

    // The panel of the class shown on the home menu, or null.
    template <class Panel>
    static Panel* panelOnHome()
    {
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        CCArray* children = home ? home->getMainLayer()->getChildren() : nullptr;
        Panel* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Panel* panel = dynamic_cast<Panel*>(children->objectAtIndex(i)))
                found = panel;
        return found;
    }

    // The tutorial's spotlight, once the screen under it has settled (panels drop in, the
    // spotlight moves onto the node its screen offers), tapped where it points; false when
    // it points at nothing. The frame is read back first, with the spotlight and without:
    // what it points at shows through its hole unchanged, the corner of the screen is shaded.
    bool tapSpotlight()
    {
        tick(1.0f);
        GuideSpotLightControl* shown = spotlight();
        CCNode* target = shown ? shown->getHighlightNode() : nullptr;
        if (!target)
            return false;
        const CCRect box = screenBox(target);
        const int x = int(box.origin.x + box.size.width / 2), y = int(box.origin.y + box.size.height / 2);
        shown->setVisible(false);
        drawFrame();
        const testsupport::Pixel plain = readPixel(x, y), plainCorner = readPixel(4, 4);
        shown->setVisible(true);
        drawFrame();
        EXPECT_TRUE(testsupport::nearPixel(readPixel(x, y), plain, 8)) << readPixel(x, y) << " against " << plain;
        const testsupport::Pixel corner = readPixel(4, 4);
        EXPECT_LT(10 * (corner.r + corner.g + corner.b), 9 * (plainCorner.r + plainCorner.g + plainCorner.b))
            << corner << " against " << plainCorner;
        tapNode(target);
        deliverAll();
        return true;
    }

    int swipes = 0;

    std::string m_Database;
    std::unique_ptr<standin::GameServer> m_Game;
    std::unique_ptr<standin::HttpFront> m_Front;
    std::thread m_Serving;
};

TEST_F(StartRoadTest, NewPlayerSignsUpWinsTheFirstStageBySwipesAndSignsInAgainAfterARestart)
{
    startGame();
    SplashLoadingView* splash = shown<SplashLoadingView>();
    ASSERT_NE(splash, nullptr) << m_Log->text;
    EXPECT_FALSE(splash->getStartMenuItem()->isVisible());
    // The preloading shows its progress, then the start item.
    tick(1.0f / 60);
    EXPECT_TRUE(splash->getLoadingLabel()->isVisible());
    EXPECT_NE(std::string(splash->getLoadingLabel()->getString()).find("加载资源"), std::string::npos);
    ASSERT_EQ(splashReady(), splash);
    ASSERT_TRUE(splash->getStartMenuItem()->isVisible());
    drawFrame();
    EXPECT_TRUE(nearRgb(readPixel(20, 955), 0x1b2440, 30)) << readPixel(20, 955);  // the dusk sky

    // The start item: no account for this device yet, so the new player's menu.
    tap(320, 200);
    deliverAll();
    tick(0.6f);
    StartMenu* start = currentMenu<StartMenu>();
    ASSERT_NE(start, nullptr) << testing::PrintToString(alerts());
    EXPECT_EQ(shown<SplashLoadingView>(), nullptr);
    EXPECT_STREQ(start->getDescriptionLabel()->getString(), "选择英雄");
    drawFrame();
    EXPECT_TRUE(nearRgb(readPixel(20, 955), 0x2a3f6a, 30)) << readPixel(20, 955);

    // The warrior in the middle, a drawn name from the dice, and start.
    tap(320, 640);
    ASSERT_EQ(start->getHeroMenuItems().size(), 3u);
    EXPECT_TRUE(start->getHeroMenuItems()[1]->isSelected());
    EXPECT_FALSE(std::string(start->getDescriptionLabel()->getString()).empty());
    EXPECT_STRNE(start->getDescriptionLabel()->getString(), "选择英雄");
    drawFrame();
    // The chosen hero's plate is lit gold along its edge.
    EXPECT_TRUE(nearRgb(readPixel(320, 640 + 120), 0xf2c23b, 40)) << readPixel(320, 640 + 120);
    tap(500, 290);
    deliverAll();
    const std::string nickname = start->getEditBox()->getText();
    EXPECT_FALSE(nickname.empty());
    tap(320, 150);
    deliverAll();
    tick(0.6f);

    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr) << testing::PrintToString(alerts());
    EXPECT_TRUE(alerts().empty());
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->m_PlayerName, nickname);
    EXPECT_NE(account->getBestHero(sample::kStartingWarrior), nullptr);  // the hero chosen
    ASSERT_NE(home->getPlayerInfo(), nullptr);
    EXPECT_EQ(home->getPlayerInfo()->getPlayerNameLabel()->getString(), nickname);
    // The home menu: the panel's first button (orange) and the player's bar along the top.
    render(home);
    const testsupport::Pixel button = readPixel(110, 360);
    EXPECT_TRUE(orange(button)) << button;
    bool nameDrawn = false;
    for (int x = 100; x < 200 && !nameDrawn; ++x)
        nameDrawn = readPixel(x, 936).r > 120;
    EXPECT_TRUE(nameDrawn);
    // The whole frame: the tutorial's spotlight shades the screen around the campaign button.
    drawFrame();
    EXPECT_LT(readPixel(110, 360).r, button.r) << readPixel(110, 360);
    const uint64_t playerId = account->m_PlayerId;

    // The tutorial welcomes the new player with a spotlight on the campaign button, which is
    // tapped.
    EXPECT_NE(spotlightText().find("欢迎"), std::string::npos);
    CCMenuItemImage* campaign = home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign);
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(GuideModel::sharedModel()->m_CurrentFocusLocation, 2);
    EXPECT_EQ(spotlight()->getHighlightNode(), campaign->getNormalImage());
    tapNode(campaign);
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1);

    // The chapter map opens with the first chapter open, and the tutorial points at it.
    tick(1.0f);
    ChapterMapControl* map = panelOnHome<ChapterMapControl>();
    ASSERT_NE(map, nullptr) << m_Log->text;
    EXPECT_NE(spotlightText().find("第一章"), std::string::npos);
    ASSERT_TRUE(tapSpotlight());
    // The chapter's stage list: only the first stage is open.
    ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getChapter(), 1);
    EXPECT_EQ(stages->getRows().size(), 1u);
    EXPECT_NE(spotlightText().find("第一关"), std::string::npos);
    ASSERT_TRUE(tapSpotlight());
    // The reinforcement picker: the stand-in lends no heroes, so the tutorial points at
    // setting out alone.
    FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
    ASSERT_NE(picker, nullptr) << m_Log->text.substr(m_Log->text.size() > 3000 ? m_Log->text.size() - 3000 : 0);
    EXPECT_TRUE(picker->getPlayers().empty());
    EXPECT_NE(spotlightText().find("独自"), std::string::npos);
    ASSERT_TRUE(tapSpotlight());
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 4) << "the tutorial waits for the battle";
    tick(1.0f / 60);
    tick(1.0f / 60);
    GameScene* scene = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(scene, nullptr) << testing::PrintToString(alerts());
    ASSERT_NE(scene->getGameLayer(), nullptr);

    // The battle opens paused under the tutorial's word on swiping.
    EXPECT_NE(confirmGuideTip().find("滑动"), std::string::npos);
    drawFrame();
    {
        // The hero at the head of the line, in the warrior's red, where the screen shows it.
        Team* line = scene->getGameLayer()->getPlayerTeam();
        ASSERT_TRUE(line && line->getLeader());
        const CCPoint head = line->getLeader()->getParent()->convertToWorldSpace(line->getPosition());
        bool heroDrawn = false;
        for (int dy = -24; dy <= 24 && !heroDrawn; dy += 4)
            for (int dx = -24; dx <= 24 && !heroDrawn; dx += 4)
                heroDrawn = nearRgb(readPixel(int(head.x) + dx, int(head.y) + dy), 0xd8503f, 40);
        EXPECT_TRUE(heroDrawn) << "head at " << head.x << ", " << head.y;
    }
    const testsupport::Pixel grass = readPixel(560, 300);
    EXPECT_TRUE(grass.g > grass.r + 30 && grass.g > grass.b + 30) << grass;

    // Played by swipes to the stage's result.
    std::vector<std::string> lessons;
    ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
    JiesuanWinControl* victory = resultPanel<JiesuanWinControl>();
    ASSERT_NE(victory, nullptr) << "the battle is lost";
    const std::vector<std::string> taught = {"swipe right", "swipe up", "tap", "tap", "tap"};
    EXPECT_EQ(lessons, taught);
    EXPECT_GT(swipes, 0);
    EXPECT_EQ(victory->getTongqianGetAfterBattleLabel()->getString(),
              std::to_string(sample::findStage(1, 1)->rewardMoney));
    ASSERT_NE(currentMenu<BattleCompleteLoadingMenu>(), nullptr) << "the result lies over the after-battle view";
    // The after-battle view keeps the battle's last frame, dimmed: the field's grass darker
    // than it was drawn in the battle.
    CCArray* afterBattle = currentMenu<BattleCompleteLoadingMenu>()->getChildren();
    ASSERT_TRUE(afterBattle && afterBattle->count() > 0);
    render(static_cast<CCNode*>(afterBattle->objectAtIndex(0)));
    const testsupport::Pixel dimmed = readPixel(560, 300);
    EXPECT_TRUE(dimmed.g > dimmed.r && dimmed.g > dimmed.b && dimmed.g < grass.g * 3 / 4)
        << dimmed << " from " << grass;
    // The victory panel over it, and the tutorial pointing at its confirm, which goes home
    // to the chapter's stage list; there the tutorial points at the second stage.
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 200) << "the tutorial's first battle is won";
    EXPECT_NE(spotlightText().find("旗开得胜"), std::string::npos);
    EXPECT_EQ(spotlight()->getHighlightNode(), victory->getConfirmMenuItem()->getNormalImage());
    ASSERT_TRUE(tapSpotlight());
    tick(1.0f);
    ASSERT_NE(currentMenu<MainMenu>(), nullptr) << testing::PrintToString(alerts());
    stages = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->getRows().size(), 2u) << "the second stage is open";
    EXPECT_GE(stages->getRows()[0].m_State, int(StageChallengeInfo::kStatePassed));
    // The tutorial's way to the second stage starts again at the campaign button.
    EXPECT_EQ(GuideModel::sharedModel()->m_Step, 1000);
    EXPECT_NE(spotlightText().find("第二关"), std::string::npos);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(),
              currentMenu<MainMenu>()->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
    EXPECT_NE(account->getBestHero(sample::findStage(1, 1)->firstClearHero), nullptr) << "the stage's first-win hero";
    const uint64_t copper = account->m_TongqianAmount;
    EXPECT_GT(copper, 0u);

    // The game closes and the server restarts on its database; the next start signs in.
    endGame();
    stopServer();
    startServer();
    startGame();
    splash = splashReady();
    ASSERT_NE(splash, nullptr);
    tap(320, 200);
    deliverAll();
    tick(0.6f);
    home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr) << testing::PrintToString(alerts());
    EXPECT_EQ(currentMenu<StartMenu>(), nullptr);
    render(home);
    EXPECT_TRUE(orange(readPixel(110, 360))) << readPixel(110, 360);
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->m_PlayerId, playerId);
    EXPECT_EQ(account->m_PlayerName, nickname);
    EXPECT_NE(account->getBestHero(sample::kStartingWarrior), nullptr);
    // The stage won before the restart: its hero and its copper are kept, and the tutorial
    // leads from the campaign button to the second stage again.
    EXPECT_NE(account->getBestHero(sample::findStage(1, 1)->firstClearHero), nullptr);
    EXPECT_EQ(account->m_TongqianAmount, copper);
    EXPECT_NE(spotlightText().find("第二关"), std::string::npos);
    ASSERT_NE(spotlight(), nullptr);
    EXPECT_EQ(spotlight()->getHighlightNode(), home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
    // On the chapter's stage list the first stage is passed and the second open.
    ASSERT_TRUE(tapSpotlight());
    ASSERT_TRUE(tapSpotlight());
    ChapterInfoControl* after = panelOnHome<ChapterInfoControl>();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->getRows().size(), 2u);
    EXPECT_GE(after->getRows()[0].m_State, int(StageChallengeInfo::kStatePassed));
    // No file of the road was missing from the sample set (the sun's particle list carries
    // its image inside, after the engine has looked for the file beside it).
    EXPECT_EQ(occurrences(m_Log->text, "not found"), occurrences(m_Log->text, "particle_sun.plist.png: not found"))
        << m_Log->text;
    EXPECT_TRUE(alerts().empty());
}

} // namespace
