// The start road and the home menu at their edges: the splash's tester button and its way
// out, the busy indicator over the splash, the home menu that a newer one replaces, the
// spotlight holding back the home menu's other buttons, the foreground after a log-out,
// and the settings panel reopened, closed while it waits, and switching the music.
#include "FlowTestSupport.h"
#include "../../engine/particles/ParticleTestSupport.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCWeakRef.h"
#include "Data/Reward.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Flow/SettingsControl.h"
#include "Flow/SplashLoadingView.h"
#include "host/audio/MusicOutput.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "platform/CDAudioManager.h"
#include "platform/SimpleAudioEngine.h"
#include "UI/BadgeControl.h"
#include "UI/GuideTipControl.h"
#include "UI/MenuItemButton.h"
#include "WavFixtures.h"
#include "UI/GuideSpotLightControl.h"

using namespace cc;
using namespace flowtest;
using PlatformAudio = ccaudio::platform::SimpleAudioEngine;

namespace {

// A 0.4 s timer runs a frame after 0.4 s: it starts its clock on its first frame.
const float kRestore = 0.4f + 2.0f / 60;

class HomeFlowCheckTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        loadTables();
        answerHomeRequests();
        recordScreens();
    }
    void TearDown() override
    {
        QuvUtils::setDebugDevice(false, QuvUtils::defaultDebugDeviceIdentifier());
        FlowTest::TearDown();
    }

    MainMenu* openHome()
    {
        runMainScene();
        flow()->startHomeMenu();
        tick(0.35f);  // the home group's entry
        return currentMenu<MainMenu>();
    }

    int requestsTo(const std::string& methodAndPath) const
    {
        const std::vector<std::string> all = sent();
        return static_cast<int>(std::count(all.begin(), all.end(), methodAndPath));
    }

    static int settingsPanelsIn(CCNode* layer)
    {
        int count = 0;
        CCArray* children = layer->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            count += dynamic_cast<SettingsControl*>(children->objectAtIndex(i)) != nullptr;
        return count;
    }
};

// With the debug-device setting the tester's button shows once loading is done, its face
// marked "测试" at the top right corner.
TEST_F(HomeFlowCheckTest, TesterButtonIsMarkedAtItsTopRight)
{
    write("QUV_Sprite_ZhanghaoDengluButton.ccbi", uitest::layout(uitest::sprite("button.png", 0, 0)));
    QuvUtils::setDebugDevice(true, "debug-device");
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getTestButton(), nullptr);
    CCNode* face = splash->getTestButton()->getNormalImage();
    ASSERT_NE(face, nullptr);
    BadgeControl* badge = nullptr;
    CCArray* children = face->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (BadgeControl* found = dynamic_cast<BadgeControl*>(children->objectAtIndex(i)))
            badge = found;
    ASSERT_NE(badge, nullptr);
    EXPECT_STREQ(badge->getBadgeLabel()->getString(), "测试");
    const CCSize size = face->getContentSize();
    EXPECT_GT(size.width, 0);
    EXPECT_TRUE(badge->getPosition().equals(CCPoint(size.width, size.height)));
}

// The sign-in's busy indicator stands over the splash (z-order 10); when a menu is about
// to open, the splash slides up by its full height in 0.5 s and is gone.
TEST_F(HomeFlowCheckTest, SplashLeavesUpwardsInHalfASecond)
{
    reply("POST", "signin/ios", HttpReply::json(404, "{}"));
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    CCRefPtr<SplashLoadingView> held(splash);
    splash->startLogin();
    ASSERT_NE(IndicatorControl::getSharedIndicator(), nullptr);
    EXPECT_EQ(IndicatorControl::getSharedIndicator()->getZOrder(), 10);

    const float start = splash->getPositionY();
    const float height = splash->getContentSize().height;
    ASSERT_GT(height, 0);
    flow()->startStartMenu();
    EXPECT_FALSE(splash->getLoginButton()->isEnabled());
    const float frame = height / 0.5f / 60;  // one frame's way
    tick(0.25f);
    EXPECT_NEAR(splash->getPositionY(), start + height / 2, frame + 1);
    EXPECT_NE(splash->getParent(), nullptr);
    tick(0.25f + 2.0f / 60);
    EXPECT_EQ(splash->getParent(), nullptr);
    EXPECT_FLOAT_EQ(splash->getPositionY(), start + height);
    deliverAll();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// The main panel slides in from 320 points to the right in 0.3 s, easing out, and leaves
// the same way easing in, then hides and waits at its place.
TEST_F(HomeFlowCheckTest, MainPanelSlidesInAndOutInPointThreeSeconds)
{
    runMainScene();
    flow()->startHomeMenu();
    MainMenu* home = currentMenu<MainMenu>();
    ASSERT_NE(home, nullptr);
    MainMenuControl* panel = home->getMainMenuControl();
    ASSERT_NE(panel, nullptr);
    const float place = 320;
    EXPECT_FLOAT_EQ(panel->getPositionX(), place + 320);
    const float frame = 25;  // about a frame's way at the fastest
    tick(0.15f);
    // Eased out (sine): 71% of the way at half time, where a steady slide is at 50%.
    EXPECT_NEAR(panel->getPositionX(), place + 320 * (1 - 0.707f), frame);
    tick(0.15f + 1.0f / 60);
    EXPECT_FLOAT_EQ(panel->getPositionX(), place);

    panel->exitWithAnimation(false);
    tick(0.15f);
    // Eased in (sine): 29% of the way at half time.
    EXPECT_NEAR(panel->getPositionX(), place + 320 * 0.293f, frame);
    EXPECT_TRUE(panel->isVisible());
    tick(0.15f + 2.0f / 60);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FLOAT_EQ(panel->getPositionX(), place);
    EXPECT_EQ(panel->getParent(), home->getMainLayer());

    // Leaving for good, it takes itself off the main layer at the end.
    CCRefPtr<MainMenuControl> held(panel);
    panel->enterWithAnimation();
    tick(0.3f + 2.0f / 60);
    panel->exitWithAnimation(true);
    tick(0.15f);
    EXPECT_EQ(panel->getParent(), home->getMainLayer());
    tick(0.15f + 2.0f / 60);
    EXPECT_EQ(panel->getParent(), nullptr);
}

// Once loading is done the halo pulses from 0.3 to 2.0 over 10 s, again and again, and the
// sun's particles, drawn with the light-spot frame, rise from their holder; leaving for a
// menu stops them and hides the holder.
TEST_F(HomeFlowCheckTest, HaloPulsesAndTheSunShinesUntilTheSplashLeaves)
{
    write("particle_sun.plist", particletest::plistXml(particletest::gravityList()));
    SplashLoadingView* splash = splashLoaded();
    ASSERT_NE(splash, nullptr);
    CCRefPtr<SplashLoadingView> held(splash);
    CCSprite* halo = splash->getGuangHuan();
    ASSERT_NE(halo, nullptr);
    // Over the next 10 s (the pulse began with the loading's end, a few frames ago): a
    // steady growth of 0.17 a second up to 2.0, then a new pulse from 0.3.
    float previous = halo->getScale();
    float highest = previous;
    int restarts = 0;
    for (int frame = 0; frame < 600; ++frame) {
        tick(1.0f / 60);
        const float scale = halo->getScale();
        if (scale < previous) {
            ++restarts;
            EXPECT_NEAR(scale, 0.3f, 0.01f);
        } else {
            EXPECT_NEAR(scale - previous, 1.7f / 600, 0.001f);
        }
        highest = std::max(highest, scale);
        previous = scale;
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_NEAR(highest, 2.0f, 0.01f);

    CCParticleSystemQuad* sun = splash->getSunParticle();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getParent(), splash->getEmitterNode());
    CCSpriteFrame* spot = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_UI_GuangBan.png");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(sun->getTexture(), spot->getTexture());
    EXPECT_TRUE(sun->isActive());

    reply("POST", "signin/ios", HttpReply::json(404, "{}"));
    splash->startLogin();
    flow()->startStartMenu();
    EXPECT_FALSE(sun->isActive());
    EXPECT_FALSE(splash->getEmitterNode()->isVisible());
}

// A home menu loaded while another exists is the home menu at once; the older one going
// afterwards leaves it registered.
TEST_F(HomeFlowCheckTest, NewerHomeMenuStaysRegisteredWhenTheOlderGoes)
{
    CCWeakRef<MainMenu> first(openHome());
    ASSERT_NE(first.get(), nullptr);
    MainMenu* second = MainMenu::menu();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SceneManager::sharedManager()->getHomeMenu(), second);
    SceneManager::sharedManager()->startMenu(second);
    CCPoolManager::sharedPoolManager()->pop();
    ASSERT_EQ(first.get(), nullptr);
    EXPECT_EQ(SceneManager::sharedManager()->getHomeMenu(), second);
}

// While the tutorial's spotlight points at one button, the home menu's other buttons do
// nothing; the pointed one works and moves the tutorial on.
TEST_F(HomeFlowCheckTest, SpotlightHoldsBackTheOtherButtons)
{
    write("guide.lua", "Pass1_Before_Table = {{type = 2, text = \"t0\", location = 2}, {type = 1, text = \"t1\"}}\n");
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    deliverAll();
    SystemMenuControl* bar = home->getSystemMenu();
    GuideModel* guide = GuideModel::sharedModel();
    ASSERT_FALSE(flow()->getGuideHandler()->isAllGuideFinished());
    // The spotlight on the campaign button.
    flow()->getGuideHandler()->continueGuide();
    ASSERT_NE(flow()->getGuideHandler()->getSpotLight(), nullptr);
    EXPECT_TRUE(flow()->getGuideHandler()->getSpotLight()->isLit());
    opened.clear();

    bar->itemFor(SystemMenuItem::kShop)->activate();
    MainMenuControl* panel = home->getMainMenuControl();
    ASSERT_NE(panel, nullptr);
    panel->onMenuItem(panel->itemFor(MainMenuControlItem::kReward));
    tick(kRestore);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(bar->itemFor(SystemMenuItem::kShop)->isSelected());
    EXPECT_EQ(guide->m_Step, 0);

    bar->itemFor(SystemMenuItem::kCampaign)->activate();
    EXPECT_EQ(opened, std::vector<std::string>({"ChapterMapControl 0"}));
    EXPECT_TRUE(bar->itemFor(SystemMenuItem::kCampaign)->isSelected());
    EXPECT_EQ(guide->m_Step, 1);
    ASSERT_NE(flow()->getGuideHandler()->getTip(), nullptr);
    EXPECT_STREQ(flow()->getGuideHandler()->getTip()->getGuideLabel()->getString(), "t1");
}

// A gated button only hints, though it still takes away a won-item popup: the bar's
// highlight and the panels stay where they were.
TEST_F(HomeFlowCheckTest, GatedButtonStillTakesAwayTheWonItem)
{
    write("open.lua", R"(Function_Open_Table = {{level = 10, functions = 3}, {level = 15, functions = 4},
        {level = 12, functions = 5}, {level = 20, functions = 2}})");
    data()->m_GameConfig->m_ScriptConfig.loadConfig();
    data()->m_GameAchievement->m_PlayerLevel = 5;
    NPCReward* won = new NPCReward();
    won->m_ModelID = 11;
    data()->m_GameAchievement->m_UncheckedRewards.push_back(won);
    runMainScene();
    MainMenu* home = MainMenu::menu();
    ASSERT_NE(home, nullptr);
    home->startWithChapterMap(0);
    SceneManager::sharedManager()->startMenu(home);
    tick(kRestore);
    SystemMenuControl* bar = home->getSystemMenu();
    bar->hightMenuItem(SystemMenuItem::kCampaign);
    ASSERT_NE(home->getMainLayer()->getChildByTag(MainMenu::kTagItemReward), nullptr);
    const size_t cached = home->getCachedGroups().size();
    panelLog.clear();

    home->onSystemMenuItem(bar, SystemMenuItem::kDailyTasks);
    EXPECT_EQ(hint(), "10级开启日常任务");
    EXPECT_EQ(home->getMainLayer()->getChildByTag(MainMenu::kTagItemReward), nullptr);
    EXPECT_TRUE(bar->itemFor(SystemMenuItem::kCampaign)->isSelected());
    EXPECT_FALSE(bar->itemFor(SystemMenuItem::kDailyTasks)->isSelected());
    tick(kRestore);
    EXPECT_TRUE(panelLog.empty());
    EXPECT_EQ(home->getCachedGroups().size(), cached);
}

// After a log-out the home menu left in the detached menu layer is not on screen: coming
// back to the foreground on the splash asks nothing.
TEST_F(HomeFlowCheckTest, ForegroundAfterLogOutAsksNothing)
{
    ASSERT_NE(openHome(), nullptr);
    deliverAll();
    flow()->logoutGame();
    ASSERT_NE(shown<SplashLoadingView>(), nullptr);
    flow()->respondToApplicationWillEnterForegroundEvent();
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    deliverAll();
    EXPECT_EQ(requestsTo("GET players"), 0);
}

// The settings button while the settings panel is hidden under another panel opens a new
// settings panel in place of the hidden one.
TEST_F(HomeFlowCheckTest, SettingsHiddenUnderAnotherPanelReopenFromScratch)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    SystemMenuControl* bar = home->getSystemMenu();
    home->onSystemMenuItem(bar, SystemMenuItem::kSettings);
    tick(kRestore);
    deliverAll();
    home->pushTransitionView(FlowScreens::panel("ShopControl"), 0.5f, 0.5f);
    tick(kRestore);
    EXPECT_EQ(requestsTo("GET user/settings"), 1);

    home->onSystemMenuItem(bar, SystemMenuItem::kSettings);
    tick(kRestore);
    deliverAll();
    EXPECT_EQ(requestsTo("GET user/settings"), 2);
    EXPECT_EQ(settingsPanelsIn(home->getMainLayer()), 1);
    CCNode* settings = home->getMainLayer()->getChildByTag(MainMenu::kTagSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

// A settings panel that goes while its request is under way takes its busy indicator with
// it; the late reply changes nothing and shows nothing.
TEST_F(HomeFlowCheckTest, SettingsClosedWhileWaitingLeaveNoIndicator)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": false, "sound": false})"));
    runMainScene();
    CCWeakRef<SettingsControl> panel(SettingsControl::control());
    ASSERT_NE(panel.get(), nullptr);
    SceneManager::sharedManager()->getMainScene()->addChild(panel.get());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 1);
    panel.get()->removeFromParent();
    CCPoolManager::sharedPoolManager()->pop();
    ASSERT_EQ(panel.get(), nullptr);
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
    deliverAll();
    EXPECT_TRUE(data()->m_GameConfig->m_SystemConfig.m_BackgroundMusicEnable);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(IndicatorControl::getIndicatorCount(), 0);
}

class SettingsMusicTest : public HomeFlowCheckTest {
protected:
    void SetUp() override
    {
        HomeFlowCheckTest::SetUp();
        ASSERT_TRUE(host::MusicOutput::useLoopback(44100));
        fixtures::WavHeader header;
        write("QUV_Sound_Main.mp3", fixtures::wavBytes(header, std::string(1600, '\x10')));
    }
    void TearDown() override
    {
        PlatformAudio::end();
        host::MusicOutput::useDefaultDevice();
        HomeFlowCheckTest::TearDown();
    }
    static bool playing() { return PlatformAudio::sharedEngine()->isBackgroundMusicPlaying(); }
};

// The music switch stops the home theme at once and, switched on again, plays the same
// track looping.
TEST_F(SettingsMusicTest, MusicSwitchStopsAndReplaysTheHomeTheme)
{
    reply("GET", "user/settings", HttpReply::json(200, R"({"music": true, "sound": true})"));
    reply("PUT", "user/settings", HttpReply::empty(204));
    reply("PUT", "user/settings", HttpReply::empty(204));
    MainMenu* home = openHome();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(playing());
    home->onSystemMenuItem(home->getSystemMenu(), SystemMenuItem::kSettings);
    tick(kRestore);
    deliverAll();
    SettingsControl* panel = dynamic_cast<SettingsControl*>(home->getMainLayer()->getChildByTag(MainMenu::kTagSettings));
    ASSERT_NE(panel, nullptr);

    panel->onSettingItem(panel->itemWithTag(SettingsControl::kMusic));
    EXPECT_FALSE(playing());
    panel->onSettingItem(panel->itemWithTag(SettingsControl::kMusic));
    EXPECT_TRUE(playing());
    EXPECT_EQ(ccaudio::platform::CDAudioManager::sharedManager()->backgroundMusic()->audioSourceFilePath(),
              m_Folders->resources() + "QUV_Sound_Main.mp3");
    renderMusic(44100 / 2);  // five times the track's length
    EXPECT_TRUE(playing());
    deliverAll();
    EXPECT_EQ(requestsTo("PUT user/settings"), 2);
}

} // namespace
