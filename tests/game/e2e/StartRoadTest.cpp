// The start road end to end, as a player meets it on a fresh machine: the sample resource
// set written by its tool, the stand-in game server on loopback with its own database, and
// the game's flow driven by touches, with each screen drawn offscreen and read back.
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "../flow/FlowTestSupport.h"
#include "Flow/MainMenu.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/SplashLoadingView.h"
#include "Flow/StartMenu.h"
#include "GameServer.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "HttpFront.h"
#include "label_nodes/CCLabelTTF.h"
#include "Network/NetworkManager.h"
#include "Player/GameAchievement.h"
#include "SampleCampaign.h"
#include "SampleResources.h"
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

    std::string m_Database;
    std::unique_ptr<standin::GameServer> m_Game;
    std::unique_ptr<standin::HttpFront> m_Front;
    std::thread m_Serving;
};

TEST_F(StartRoadTest, NewPlayerSignsUpReachesHomeAndSignsInAgainAfterARestart)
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
    drawFrame();
    // The home panel's first button (orange, under the first tutorial tip's shade) and the
    // player's bar along the top.
    EXPECT_TRUE(orange(readPixel(110, 360))) << readPixel(110, 360);
    bool nameDrawn = false;
    for (int x = 100; x < 200 && !nameDrawn; ++x)
        nameDrawn = readPixel(x, 936).r > 120;
    EXPECT_TRUE(nameDrawn);
    const uint64_t playerId = account->m_PlayerId;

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
    drawFrame();
    EXPECT_TRUE(orange(readPixel(110, 360))) << readPixel(110, 360);
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->m_PlayerId, playerId);
    EXPECT_EQ(account->m_PlayerName, nickname);
    EXPECT_NE(account->getBestHero(sample::kStartingWarrior), nullptr);
    EXPECT_TRUE(alerts().empty());
}

} // namespace
