#pragma once

// The game as a newcomer meets it, for end-to-end suites: the sample resource set as its
// tool writes it (and nothing else in the resource folder), the stand-in game server on
// loopback with its own database, and the game's flow with its screens driven by touches,
// each screen drawn offscreen and read back.
//
// A continuation suite derives from RoadFixture and, in its test:
//     startGame();
//     playStartRoad();            // sign-up, the first stage won, home on the stage list
//     ... its own screens, by taps (tapNode, tapSpotlight) ...
//     restartKeepingAccount();    // both closed and started again on the same database
//     expectNoMissingFiles();     // every file the road read was in the sample set
// Between those, stopServer()/startServer() take the stand-in away and bring it back on
// the same port and database, and deliverAll() lets the game's requests be answered.

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../sample/LayoutFit.h"
#include "AccountStore.h"
#include "Battle/BattleGuideControls.h"
#include "Data/GameResourceLoader.h"
#include "Data/ResourceManage.h"
#include "Battle/Character.h"
#include "Battle/GameLayer.h"
#include "Battle/GameScene.h"
#include "Battle/GameStateModel.h"
#include "Battle/Team.h"
#include "Battle/TeamManager.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Flow/PlayerInfoPanelControl.h"
#include "Flow/SplashLoadingView.h"
#include "Flow/StartMenu.h"
#include "Flow/SystemMenuControl.h"
#include "GameServer.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "HttpFront.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCFileUtils.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"
#include "textures/CCTextureCache.h"
#include "Network/NetworkManager.h"
#include "Player/GameAchievement.h"
#include "SampleCampaign.h"
#include "SampleResources.h"
#include "Screens/Campaign/CampaignScreens.h"
#include "Screens/Equipment/EquipmentScreens.h"
#include "Screens/Hero/CollectionBookScreens.h"
#include "Screens/Hero/HeroScreens.h"
#include "Screens/Hero/SummonScreens.h"
#include "Screens/Modes/ArenaScreens.h"
#include "Screens/Modes/ModeScreens.h"
#include "Screens/Shop/ShopScreens.h"
#include "Screens/Social/SocialScreens.h"
#include "Screens/Campaign/ChapterInfoControl.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "Screens/Campaign/JiesuanLoseControl.h"
#include "Screens/Campaign/JiesuanWinControl.h"
#include "Screens/Campaign/ResultScreens.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "Screens/Social/GonggaoControl.h"
#include "Screens/Social/PlayerUpgradeRewardControl.h"
#include "SwipePilot.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/GuideTipControl.h"
#include "UI/LoadingMenu.h"
#include "UI/UIServices.h"

namespace e2e {

// Whether a pixel's colour is within the tolerance of an RGB colour, whatever the alpha
// left in the framebuffer.
inline bool nearRgb(const testsupport::Pixel& pixel, uint32_t rgb, int tolerance)
{
    return std::abs(pixel.r - int(rgb >> 16 & 0xff)) <= tolerance && std::abs(pixel.g - int(rgb >> 8 & 0xff)) <= tolerance &&
           std::abs(pixel.b - int(rgb & 0xff)) <= tolerance;
}

inline bool orange(const testsupport::Pixel& pixel) { return pixel.r > pixel.g + 30 && pixel.g > pixel.b + 30; }

// The log's lines that tell of a file missing or refused ("not found", "refused", a
// screen that cannot be read).
inline std::vector<std::string> missingFileLines(const std::string& log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : {"not found", "refused", "cannot be opened", "cannot be read", "gives no"})
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

// What the start road leaves behind, for the checks after a restart.
struct RoadAccount {
    uint64_t playerId = 0;
    std::string nickname;
    uint64_t copper = 0;
};

class RoadFixture : public flowtest::FlowTest {
protected:
    static constexpr int kPlatformIPhone = 4;
    // The tutorial's step while the first battle's lessons run.
    static constexpr int kLessonsStep = 10000;

    // This device, as the program's start-up names it.
    static QuvDeviceIdentity thisDevice() { return QuvDeviceIdentity(0, "e2e-device-0001"); }

    void SetUp() override
    {
        // Before anything reads this device's identity.
        QuvUtils::setDeviceIdentityProvider(&thisDevice);
        FlowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(writeSampleSet(m_Folders->resources()));
        m_Database = m_Folders->data() + "standin.sqlite3";
        startServer();
        // Every texture read from a file in one go, outside the preloading and the
        // loading views' swaps, once the splash has preloaded: a stall inside a frame.
        cc::CCTextureCache::setFileLoadObserver([this](const std::string& key) {
            if (m_Preloaded && !GameResourceLoader::isLoadingStaged())
                m_LoadsInFrames.push_back(key.substr(key.rfind('/') + 1));
        });
    }

    // Only the sample set: none of the flow suite's own files.
    void writeResources() override {}

    // The sample set as its tool writes it, into the resource folder; a suite of several
    // tests may write it once and copy it.
    virtual void writeSampleSet(const std::string& folder)
    {
        const std::vector<std::string> failures = sampleresources::writeSampleResources(folder);
        ASSERT_TRUE(failures.empty()) << failures.front();
    }

    void TearDown() override
    {
        // Every action the stand-in said it did had its reply read and applied by whoever
        // asked: none was left for the record fetched again.
        EXPECT_EQ(timesLogged("answered done with no reply applied"), 0);
        cc::CCTextureCache::setFileLoadObserver(nullptr);
        stopServer();
        QuvUtils::setDeviceIdentityProvider(nullptr);
        FlowTest::TearDown();
    }

    // The stand-in on its database, on the port it had before (any free one the first time).
    void startServer()
    {
        m_Silent.reset();
        m_Game.reset(new standin::GameServer());
        standin::GameServer::Options options;
        options.databasePath = m_Database;
        options.clock = [] { return int64_t(1'800'000'000); };
        options.seed = 11;
        std::string error;
        ASSERT_TRUE(m_Game->open(options, error)) << error;
        m_Front.reset(new standin::HttpFront(*m_Game));
        ASSERT_TRUE(m_Front->bind("127.0.0.1", m_Port, error)) << error;
        m_Serving = std::thread([this] { m_Front->run(); });
        // A stop before the server accepts would not reach it.
        while (!m_Front->running())
            std::this_thread::yield();
        if (m_Port == 0) {
            const std::string url = m_Front->baseUrl();
            m_Port = std::stoi(url.substr(url.rfind(':') + 1));
        }
        QuvAPIHelper::setBaseURL(m_Front->baseUrl());
    }

    // The stand-in gone: its port refuses connections until startServer().
    void stopServer()
    {
        m_Silent.reset();
        if (m_Front)
            m_Front->stop();
        if (m_Serving.joinable())
            m_Serving.join();
        m_Front.reset();
        m_Game.reset();
    }

    // The stand-in stopped as a process is: its port still takes connections and their
    // requests, and nothing answers them, until startServer().
    void silenceServer()
    {
        stopServer();
        m_Silent.reset(new testsupport::SilentListener(m_Port));
    }

    // What the game's start-up does, from the resource scale to the splash.
    void startGame()
    {
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
        UIServices::install();
        // Every screen, as the program installs them: the home menu shows the fight team.
        FlowScreens& screens = FlowScreens::shared();
        installCampaignScreens(screens);
        installResultScreens(screens);
        installSummonScreens(screens);
        installShopScreens(screens);
        installSocialScreens(screens);
        installEquipmentScreens(screens);
        installArenaScreens(screens);
        installCollectionBookScreens(screens);
        installHeroScreens(screens);
        installModeScreens(screens);
        m_Preloaded = false;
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
        m_Preloaded = splash && splash->getStartMenuItem()->isVisible();
        return splash;
    }

    // Draws the running scene as a frame of the game.
    void drawFrame() { render(director->getRunningScene()); }

    // Where the screen shows a node: its own box, or for a node of no size (a table's row)
    // the boxes of what it holds.
    static cc::CCRect screenBox(cc::CCNode* node)
    {
        using cc::CCPoint;
        using cc::CCRect;
        const cc::CCSize size = node->getContentSize();
        if (size.width > 0 && size.height > 0) {
            const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
            const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
            return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                          std::fabs(high.y - low.y));
        }
        CCRect box;
        bool any = false;
        cc::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            const CCRect child = screenBox(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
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
    void tapNode(cc::CCNode* node)
    {
        const cc::CCRect box = screenBox(node);
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }

    // A finger drawn 60 points across the middle of the screen.
    void swipe(QUV_DIRECT way)
    {
        const cc::CCPoint step = QuvUtils::getVector(way) * 60.0f;
        cc::CCRefPtr<cc::CCTouch> finger = touchDown(320, 480);
        touchMove(finger.get(), 320 + step.x / 2, 480 + step.y / 2);
        touchMove(finger.get(), 320 + step.x, 480 + step.y);
        touchUp(finger.get());
    }

    // The tutorial's tip over the running scene, or null.
    static GuideTipControl* guideTip()
    {
        cc::CCArray* children = cc::CCDirector::sharedDirector()->getRunningScene()->getChildren();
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

    // The level-up popup a won battle may show over everything, when it shows, confirmed
    // once its light has risen, as a player does before anything under it can be tapped.
    // True when there was one.
    bool confirmLevelUp()
    {
        PlayerUpgradeRewardControl* popup = shown<PlayerUpgradeRewardControl>();
        if (!popup)
            return false;
        tick(PlayerUpgradeRewardControl::kRiseTime + 0.5f);
        tapNode(popup->getConfirmMenuItem());
        EXPECT_EQ(shown<PlayerUpgradeRewardControl>(), nullptr) << "the level-up popup stays";
        return true;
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
        cc::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Overlay* overlay = dynamic_cast<Overlay*>(children->objectAtIndex(i)))
                return overlay;
        return nullptr;
    }

    // The result panel of the class over the after-battle view, or null.
    template <class Panel>
    static Panel* resultPanel()
    {
        GameMenu* menu = SceneManager::sharedManager()->getMenuScene()->getCurrentMenu();
        cc::CCArray* children = menu ? menu->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Panel* panel = dynamic_cast<Panel*>(children->objectAtIndex(i)))
                return panel;
        return nullptr;
    }

    // The topmost panel of the class shown on the home menu, or null.
    template <class Panel>
    static Panel* panelOnHome()
    {
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        cc::CCArray* children = home ? home->getMainLayer()->getChildren() : nullptr;
        Panel* found = nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (Panel* panel = dynamic_cast<Panel*>(children->objectAtIndex(i)))
                found = panel;
        return found;
    }

    // A panel of the home menu opened as its button opens it (`start` is the button's
    // handler), or null.
    template <class Panel>
    Panel* openFromHome(void (MainMenu::*start)())
    {
        MainMenu* home = currentMenu<MainMenu>();
        if (!home)
            return nullptr;
        (home->*start)();
        settle();
        return panelOnHome<Panel>();
    }

    // Whether the first battle's lessons steer the line: the tutorial's step from the
    // opening tip's confirm to the last lesson's tap.
    static bool lessonsSteer()
    {
        const GuideModel* guide = GuideModel::sharedModel();
        return !guide->m_MainFinished && guide->m_Step == kLessonsStep;
    }

    // Whether the head of the line reaches into a wall: its collision point or any side of
    // its collision box (a line stopped by a wall keeps its box in it).
    static bool headOnWall(GameLayer* field)
    {
        Team* line = field->getPlayerTeam();
        Character* head = line ? line->getLeader() : nullptr;
        if (!head)
            return false;
        cc::CCRect box;
        head->getCollisionRect(box);
        const float midX = box.getMinX() + box.size.width / 2, midY = box.getMinY() + box.size.height / 2;
        const cc::CCPoint probes[] = {head->getCollisionPosition(), cc::CCPoint(midX, box.getMaxY()),
                                      cc::CCPoint(midX, box.getMinY()), cc::CCPoint(box.getMinX(), midY),
                                      cc::CCPoint(box.getMaxX(), midY)};
        for (const cc::CCPoint& at : probes)
            if (field->isInTileForPosition(at))
                return true;
        return false;
    }

    // Which way to swipe now, if at all.
    using Steering = std::function<bool(GameLayer* field, QUV_DIRECT& way)>;

    // Frames of the battle, as a newcomer plays it: while the tutorial's lessons steer, the
    // thumb does only what their overlays say (two swipes, then three taps anywhere);
    // afterwards the line is steered by swipes towards the enemies (by the road's thumb, or
    // `steer` when given), until a result view opens, `stop` says so, or 3 minutes of battle
    // have run. Frames the lessons leave the head on a wall are counted. True when a result
    // view opened.
    bool playBattleBySwipes(std::vector<std::string>& lessons, const std::function<bool()>& stop = nullptr,
                            Steering steer = nullptr)
    {
        SwipePilot thumb;
        if (!steer)
            steer = [&thumb](GameLayer* field, QUV_DIRECT& way) {
                Team* line = field->getPlayerTeam();
                way = thumb.choose(field);
                return line && line->getLeader() && way != line->getDirect();
            };
        auto ended = [] { return resultPanel<JiesuanWinControl>() || resultPanel<JiesuanLoseControl>(); };
        for (int frame = 0; frame < 180 * 30 && !ended() && !(stop && stop()); ++frame) {
            tick(1.0f / 30);
            if (QuvHttpClient::getInstance()->getPendingCount() > 0)
                deliverAll();
            GameScene* scene = SceneManager::sharedManager()->currentGameScene();
            if (!scene || !scene->getGameLayer() || GameStateModel::sharedModel()->isLevelCompleted())
                continue;
            const bool taught = lessonsSteer();
            if (taught) {
                ++m_LessonFrames;
                m_LessonWallFrames += headOnWall(scene->getGameLayer());
            }
            if (battleOverlay<BattleGuideSlideRightControl>(scene)) {
                lessons.push_back("swipe right");
                swipe(QUV_DIRECT_RIGHT);
            } else if (battleOverlay<BattleGuideSlideUpControl>(scene)) {
                lessons.push_back("swipe up");
                swipe(QUV_DIRECT_UP);
            } else if (battleOverlay<BattleGuideTapControl>(scene)) {
                lessons.push_back("tap");
                tap(320, 480);
            } else if (!taught && scene->getSlideLayer()->isTouchEnabled()) {
                QUV_DIRECT way;
                if (steer(scene->getGameLayer(), way)) {
                    swipe(way);
                    ++m_Swipes;
                }
            }
        }
        return ended();
    }

    // The tutorial's spotlight, once the screen under it has settled (panels drop in, the
    // spotlight moves onto the node its screen offers), tapped where it points; false when
    // it points at nothing. The frame is read back first, with the spotlight and without:
    // what it points at shows through its hole unchanged, the corner of the screen is shaded.
    // The tap is held past a screen's opening, and the corner stays shaded under the finger.
    bool tapSpotlight()
    {
        // From the frame it lights its node, as the screens before it leave and its own come.
        float waited = 0;
        ArrowWatch watch;
        for (; waited < 1.0f && !(spotlight() && spotlight()->isLit()); waited += 1.0f / 60) {
            tick(1.0f / 60);
            watchArrow(watch);
        }
        if (spotlight() && spotlight()->isLit())
            expectWordsOverNothingShown(spotlight()->getHighlightNode(), "as it lights");
        for (; waited < 1.0f; waited += 1.0f / 60) {
            tick(1.0f / 60);
            watchArrow(watch);
        }
        GuideSpotLightControl* shown = spotlight();
        cc::CCNode* target = shown ? shown->getHighlightNode() : nullptr;
        if (!target)
            return false;
        expectSpotlightReadsRight(shown, target);
        const cc::CCRect box = screenBox(target);
        const int x = int(box.origin.x + box.size.width / 2), y = int(box.origin.y + box.size.height / 2);
        shown->setVisible(false);
        drawFrame();
        const testsupport::Pixel plain = uitest::readPixel(x, y), plainCorner = uitest::readPixel(4, 4);
        shown->setVisible(true);
        drawFrame();
        EXPECT_TRUE(testsupport::nearPixel(uitest::readPixel(x, y), plain, 8)) << uitest::readPixel(x, y) << " against " << plain;
        auto expectShaded = [&](const std::string& when) {
            const testsupport::Pixel corner = uitest::readPixel(4, 4);
            EXPECT_LT(10 * (corner.r + corner.g + corner.b), 9 * (plainCorner.r + plainCorner.g + plainCorner.b))
                << corner << " against " << plainCorner << " " << spotlightStep(when);
        };
        expectShaded("");
        cc::CCRefPtr<cc::CCTouch> finger = touchDown(float(x), float(y));
        tick(GuideSpotLightControl::kOpeningTime + 0.1f);
        EXPECT_TRUE(shown->isLit()) << spotlightStep("held");
        drawFrame();
        expectShaded("held");
        touchUp(finger.get());
        deliverAll();
        return true;
    }

    // Where the spotlight's arrow first showed.
    struct ArrowWatch {
        bool shown = false;
        cc::CCPoint at;
    };
    // The arrow and words as a newcomer sees them frame by frame while the screens come:
    // once shown, on the node where it stands, and they stay there.
    void watchArrow(ArrowWatch& watch)
    {
        GuideSpotLightControl* shown = spotlight();
        cc::CCSprite* arrow = shown ? shown->getArrowSprite() : nullptr;
        if (!arrow || !shown->isLit() || !arrow->isVisible() || arrow->getDisplayedOpacity() == 0)
            return;
        for (const std::string& fault : layoutfit::arrowTipFaults(arrow, screenBox(shown->getHighlightNode()), spotlightStep("as it comes")))
            ADD_FAILURE() << fault;
        const cc::CCPoint at = arrow->getPosition();
        if (watch.shown && (std::fabs(at.x - watch.at.x) > 1 || std::fabs(at.y - watch.at.y) > 1))
            ADD_FAILURE() << spotlightStep("as it comes") << ": the arrow shown at (" << watch.at.x << "," << watch.at.y
                          << ") jumps to (" << at.x << "," << at.y << ")";
        watch.shown = true;
        watch.at = at;
    }

    // The whole frame as drawn, read back.
    layoutfit::Pixels readFrame()
    {
        drawFrame();
        return layoutfit::readBack(640, 960);
    }

    // The tutorial's step and the spotlight's words, for a fault's message.
    std::string spotlightStep(const std::string& when = "")
    {
        return "at step " + std::to_string(GuideModel::sharedModel()->m_Step) + " (\"" + spotlightText() + "\")" +
               (when.empty() ? "" : " " + when);
    }

    // The spotlight as a newcomer reads it, faded in whole: the tip of its arrow on what it
    // lights (the pixels its shade leaves as they were), and its arrow and words over no
    // word, button or list row shown under its shade, whichever screen that belongs to.
    void expectSpotlightReadsRight(GuideSpotLightControl* shown, cc::CCNode* target)
    {
        for (int frame = 0; frame < 120 && shown->getDarkenSprite() && shown->getDarkenSprite()->getOpacity() < 255; ++frame)
            tick(1.0f / 60);
        shown->setVisible(false);
        const layoutfit::Pixels plain = readFrame();
        shown->setVisible(true);
        const layoutfit::Pixels lit = readFrame();
        for (const std::string& fault : layoutfit::arrowTipFaults(shown->getArrowSprite(), layoutfit::litBox(plain, lit), spotlightStep()))
            ADD_FAILURE() << fault;
        expectWordsOverNothingShown(target, "");
    }

    // The spotlight's arrow and words over no word, button or list row shown under its
    // shade now, whichever screen that belongs to.
    void expectWordsOverNothingShown(cc::CCNode* target, const std::string& when)
    {
        const layoutfit::Walk walk(director->getRunningScene());
        for (const std::string& fault : layoutfit::shadedWordFaults(walk.shown(), spotlightStep(when), false, {}, cc::CCRect(0, 0, 640, 960), target))
            ADD_FAILURE() << fault;
    }

    // The announcements the home menu shows on its way in, read and closed as a player
    // does before anything under them can be tapped.
    void closeAnnouncements()
    {
        GonggaoControl* announcements = shown<GonggaoControl>();
        if (!announcements)
            return;
        ASSERT_NE(announcements->getConfirmMenuItem(), nullptr);
        tapNode(announcements->getConfirmMenuItem());
        EXPECT_EQ(shown<GonggaoControl>(), nullptr) << "the announcements stay";
    }

    // The splash run to its start item and tapped; with an account for this device the
    // home menu follows, its announcements closed, without one the new player's menu.
    void enterFromSplash()
    {
        SplashLoadingView* splash = splashReady();
        ASSERT_NE(splash, nullptr) << m_Log->text;
        ASSERT_TRUE(splash->getStartMenuItem()->isVisible());
        tapNode(splash->getStartMenuItem());
        deliverAll();
        tick(0.6f);
        closeAnnouncements();
    }

    // From the splash to the home menu as a new player: the hero chosen (the warrior in the
    // middle unless told), a name drawn by the dice, and start. Each screen is drawn and read
    // back on the way.
    void signUp(unsigned hero = sample::kStartingWarrior)
    {
        SplashLoadingView* splash = splashReady();
        ASSERT_NE(splash, nullptr) << m_Log->text;
        drawFrame();
        EXPECT_TRUE(nearRgb(uitest::readPixel(20, 955), 0x1b2440, 30)) << uitest::readPixel(20, 955);  // the dusk sky
        ASSERT_NO_FATAL_FAILURE(enterFromSplash());
        StartMenu* start = currentMenu<StartMenu>();
        ASSERT_NE(start, nullptr) << testing::PrintToString(alerts());
        EXPECT_EQ(shown<SplashLoadingView>(), nullptr);
        EXPECT_STREQ(start->getDescriptionLabel()->getString(), "选择英雄");
        drawFrame();
        EXPECT_TRUE(nearRgb(uitest::readPixel(20, 955), 0x2a3f6a, 30)) << uitest::readPixel(20, 955);

        ASSERT_EQ(start->getHeroMenuItems().size(), 3u);
        cc::CCMenuItem* chosen = nullptr;
        for (cc::CCMenuItem* item : start->getHeroMenuItems())
            if (item->getTag() == int(hero))
                chosen = item;
        ASSERT_NE(chosen, nullptr) << hero;
        const cc::CCRect plate = screenBox(chosen);
        tapNode(chosen);
        EXPECT_TRUE(chosen->isSelected());
        EXPECT_FALSE(std::string(start->getDescriptionLabel()->getString()).empty());
        EXPECT_STRNE(start->getDescriptionLabel()->getString(), "选择英雄");
        drawFrame();
        // The chosen hero's plate is lit gold along its edge.
        const int plateX = int(plate.origin.x + plate.size.width / 2);
        EXPECT_TRUE(nearRgb(uitest::readPixel(plateX, 760), 0xf2c23b, 40)) << uitest::readPixel(plateX, 760);
        tap(500, 290);  // the dice
        deliverAll();
        m_Road.nickname = start->getEditBox()->getText();
        EXPECT_FALSE(m_Road.nickname.empty());
        tap(320, 150);  // start
        deliverAll();
        tick(0.6f);

        MainMenu* home = currentMenu<MainMenu>();
        ASSERT_NE(home, nullptr) << testing::PrintToString(alerts());
        EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
        ASSERT_NO_FATAL_FAILURE(closeAnnouncements());
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        EXPECT_EQ(account->m_PlayerName, m_Road.nickname);
        EXPECT_NE(account->getBestHero(hero), nullptr);  // the hero chosen
        m_Road.playerId = account->m_PlayerId;
    }

    // From the home menu under the tutorial to the first stage's battle, tapping where the
    // spotlights point: the campaign button, the first chapter, its first stage, and the
    // first hero the stand-in lends. Returns the battle scene, or null.
    GameScene* followTutorialToFirstBattle()
    {
        EXPECT_NE(spotlightText().find("欢迎"), std::string::npos) << spotlightText();
        return followTutorialToBattle(1);
    }

    // From the home menu under the tutorial to the battle of the first chapter's stage, as
    // the spotlights lead: the campaign button, the chapter, the stage (the last open one)
    // and the picker's first row, a stranger's hero for a newcomer without friends. Returns
    // the battle scene, or null.
    GameScene* followTutorialToBattle(int section)
    {
        MainMenu* home = currentMenu<MainMenu>();
        EXPECT_NE(home, nullptr);
        if (!home)
            return nullptr;
        cc::CCMenuItemImage* campaign = home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign);
        EXPECT_NE(campaign, nullptr);
        if (!campaign || !spotlight())
            return nullptr;
        EXPECT_NE(spotlightText().find("征战"), std::string::npos) << spotlightText();
        EXPECT_EQ(spotlight()->getHighlightNode(), campaign->getNormalImage());
        if (!tapSpotlight())
            return nullptr;
        EXPECT_NE(panelOnHome<ChapterMapControl>(), nullptr) << m_Log->text;
        EXPECT_NE(spotlightText().find("第一章"), std::string::npos) << spotlightText();
        if (!tapSpotlight())
            return nullptr;
        ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
        EXPECT_NE(stages, nullptr);
        if (!stages)
            return nullptr;
        EXPECT_EQ(stages->getChapter(), 1);
        EXPECT_EQ(stages->getRows().size(), size_t(section)) << "the stages open up to this one";
        EXPECT_NE(spotlightText().find(sample::findStage(1, section)->name), std::string::npos) << spotlightText();
        if (!tapSpotlight())
            return nullptr;
        FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
        EXPECT_NE(picker, nullptr) << testing::PrintToString(missingFileLines(m_Log->text));
        if (!picker)
            return nullptr;
        EXPECT_FALSE(picker->getPlayers().empty()) << "the stand-in lends heroes";
        EXPECT_NE(spotlightText().find("「助战」"), std::string::npos) << spotlightText();
        if (!tapSpotlight())
            return nullptr;
        const HumanPlayer* lent = TeamManager::sharedManager()->getReinforcementPlayer();
        EXPECT_TRUE(lent && !picker->getPlayers().empty() && lent->m_UID == picker->getPlayers().front().m_UID)
            << "the first row's hero joins the battle";
        if (section == 1) {
            EXPECT_EQ(GuideModel::sharedModel()->m_Step, 4) << "the tutorial waits for the battle";
        }
        // The loading view, then the battle it builds a frame later.
        tick(1.0f / 60);
        m_EffectsBeforeBattle = loadedEffects();
        tick(1.0f / 60);
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        EXPECT_NE(scene, nullptr) << testing::PrintToString(alerts())
                                  << testing::PrintToString(missingFileLines(m_Log->text));
        if (!scene || !scene->getGameLayer())
            return nullptr;
        return scene;
    }

    // The first battle, from its opening tip to the victory panel, played by swipes; the
    // hero drawn in the field on the way. Leaves the victory panel up.
    void winFirstBattle(GameScene* scene)
    {
        ASSERT_NE(scene, nullptr);
        EXPECT_NE(confirmGuideTip().find("滑动"), std::string::npos);
        drawFrame();
        {
            // The hero at the head of the line, in the warrior's red, where the screen shows it.
            Team* line = scene->getGameLayer()->getPlayerTeam();
            ASSERT_TRUE(line && line->getLeader());
            const cc::CCPoint head = line->getLeader()->getParent()->convertToWorldSpace(line->getPosition());
            bool heroDrawn = false;
            for (int dy = -24; dy <= 24 && !heroDrawn; dy += 4)
                for (int dx = -24; dx <= 24 && !heroDrawn; dx += 4)
                    heroDrawn = nearRgb(uitest::readPixel(int(head.x) + dx, int(head.y) + dy), 0xd8503f, 40);
            EXPECT_TRUE(heroDrawn) << "head at " << head.x << ", " << head.y;
        }
        m_Grass = uitest::readPixel(560, 300);
        EXPECT_TRUE(m_Grass.g > m_Grass.r + 30 && m_Grass.g > m_Grass.b + 30) << m_Grass;

        ASSERT_TRUE(playBattleBySwipes(m_Lessons)) << "the battle never ended";
        // Following the lessons never runs the line into a wall.
        EXPECT_GT(m_LessonFrames, 0);
        EXPECT_EQ(m_LessonWallFrames, 0) << "of " << m_LessonFrames << " frames under the lessons";
        JiesuanWinControl* victory = resultPanel<JiesuanWinControl>();
        ASSERT_NE(victory, nullptr) << "the battle is lost";
        EXPECT_EQ(victory->getTongqianGetAfterBattleLabel()->getString(),
                  std::to_string(sample::findStage(1, 1)->rewardMoney));
    }

    // A later battle of the tutorial, from its start to the victory panel, played by the
    // thumb; a level-up on the way is confirmed. Leaves the victory panel up.
    void winTutorialBattle(GameScene* scene, int section)
    {
        ASSERT_NE(scene, nullptr);
        std::vector<std::string> lessons;
        ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
        EXPECT_TRUE(lessons.empty()) << "the lessons are the first battle's";
        JiesuanWinControl* victory = resultPanel<JiesuanWinControl>();
        ASSERT_NE(victory, nullptr) << "the battle is lost";
        EXPECT_EQ(victory->getTongqianGetAfterBattleLabel()->getString(),
                  std::to_string(sample::findStage(1, section)->rewardMoney));
        confirmLevelUp();
    }

    // The victory panel's confirm, where the tutorial points: home to the chapter's stage
    // list with the next stage open.
    void confirmVictory(int section = 1)
    {
        JiesuanWinControl* victory = resultPanel<JiesuanWinControl>();
        ASSERT_NE(victory, nullptr);
        const int step = GuideModel::sharedModel()->m_Step;
        EXPECT_EQ(step, section == 1 ? 200 : section == 2 ? 1200 : 1500) << "the tutorial's battle is won";
        EXPECT_NE(spotlightText().find("确定"), std::string::npos) << spotlightText();
        ASSERT_NE(spotlight(), nullptr);
        EXPECT_EQ(spotlight()->getHighlightNode(), victory->getConfirmMenuItem()->getNormalImage());
        ASSERT_TRUE(tapSpotlight());
        tick(1.0f);
        ASSERT_NE(currentMenu<MainMenu>(), nullptr) << testing::PrintToString(alerts());
        ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
        ASSERT_NE(stages, nullptr);
        ASSERT_EQ(stages->getRows().size(), size_t(section + 1)) << "the next stage is open";
        EXPECT_GE(stages->getRows()[size_t(section - 1)].m_State, int(StageChallengeInfo::kStatePassed));
        m_Road.copper = GameDataManager::sharedManager()->m_GameAchievement->m_TongqianAmount;
    }

    // The way the tutorial leads a won stage's recruit into the line: home by the home
    // button, the fight team's next empty slot, the recruit's button in the list of heroes
    // that may join. The recruit then fights, and the tutorial points at the campaign.
    void joinRecruit(unsigned recruitModel)
    {
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        CharacterAttribute* recruit = account->getBestHero(recruitModel);
        ASSERT_NE(recruit, nullptr) << "the stage gave no recruit";
        const size_t team = account->m_HeroFightOrder.size();
        const uint64_t recruitUid = recruit->m_UID;
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
        EXPECT_NE(spotlightText().find("主城"), std::string::npos) << spotlightText();
        EXPECT_NE(spotlightText().find(sample::unitModel(recruitModel)->name), std::string::npos) << spotlightText();
        EXPECT_EQ(spotlight()->getHighlightNode(),
                  currentMenu<MainMenu>()->getSystemMenu()->itemFor(SystemMenuItem::kHome)->getNormalImage());
        ASSERT_TRUE(tapSpotlight());
        // The fight team's panel comes back with the slot lit.
        EXPECT_NE(spotlightText().find("空位"), std::string::npos) << spotlightText();
        ASSERT_TRUE(tapSpotlight()) << "the empty slot never showed";
        EXPECT_NE(spotlightText().find("上阵"), std::string::npos) << spotlightText();
        ASSERT_TRUE(tapSpotlight()) << "the list of heroes never showed";
        ASSERT_EQ(account->m_HeroFightOrder.size(), team + 1);
        EXPECT_EQ(account->m_HeroFightOrder.back()->m_UID, recruitUid);
        EXPECT_NE(spotlightText().find("征战"), std::string::npos) << spotlightText();
    }

    // The whole start road on a fresh database: sign-up, the tutorial to the first battle,
    // the battle won by swipes, and home on the chapter's stage list. Call after startGame().
    void playStartRoad()
    {
        ASSERT_NO_FATAL_FAILURE(signUp());
        GameScene* scene = followTutorialToFirstBattle();
        ASSERT_NE(scene, nullptr);
        ASSERT_NO_FATAL_FAILURE(winFirstBattle(scene));
        ASSERT_NO_FATAL_FAILURE(confirmVictory());
    }

    // The game closed and the stand-in restarted on its database; the game starts again and
    // signs in to the same account, to the home menu.
    void restartKeepingAccount()
    {
        endGame();
        stopServer();
        startServer();
        startGame();
        ASSERT_NO_FATAL_FAILURE(enterFromSplash());
        ASSERT_NE(currentMenu<MainMenu>(), nullptr) << testing::PrintToString(alerts());
        EXPECT_EQ(currentMenu<StartMenu>(), nullptr);
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        EXPECT_EQ(account->m_PlayerId, m_Road.playerId);
        EXPECT_EQ(account->m_PlayerName, m_Road.nickname);
    }

    // The road's account changed in the stand-in's store, the stand-in stopped meanwhile.
    void changeStore(const std::function<void(standin::AccountStore&, uint64_t account)>& change)
    {
        standin::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.open(m_Database, error)) << error;
        change(store, m_Road.playerId);
    }

    // The game closed, the account changed in the stand-in's store (the weeks of play a
    // road skips), and the game started again, signed in to the home menu.
    void restartWithAccountChanged(const std::function<void(standin::Account&)>& change)
    {
        restartWithStoreChanged([&change](standin::AccountStore& store, uint64_t id) {
            std::optional<standin::Account> account = store.accountById(id);
            ASSERT_TRUE(account.has_value());
            change(*account);
            store.updateAccount(*account);
        });
    }
    void restartWithStoreChanged(const std::function<void(standin::AccountStore&, uint64_t account)>& change)
    {
        endGame();
        stopServer();
        ASSERT_NO_FATAL_FAILURE(changeStore(change));
        startServer();
        startGame();
        ASSERT_NO_FATAL_FAILURE(enterFromSplash());
        ASSERT_NE(currentMenu<MainMenu>(), nullptr) << testing::PrintToString(alerts());
    }

    // Every file the game read so far was in the sample set, and none was refused.
    void expectNoMissingFiles() const
    {
        const std::vector<std::string> lines = missingFileLines(m_Log->text);
        EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
    }

    // No texture was read from a file inside a screen's frame since the splash preloaded,
    // but for the sheets the sample set keeps the hero and social screens' pictures in: the
    // game's preload list does not name them, so the fight team, the list of heroes and the
    // announcements read them when they first show.
    void expectNoLoadsInFrames() const
    {
        std::vector<std::string> loads;
        for (const std::string& sheet : m_LoadsInFrames)
            if (sheet != "QUV_Texture_UI_Hero.pvr.ccz" && sheet != "QUV_Texture_UI_HeroGrowth.pvr.ccz" &&
                sheet != "QUV_Texture_UI_Social.pvr.ccz")
                loads.push_back(sheet);
        EXPECT_TRUE(loads.empty()) << testing::PrintToString(loads);
    }

    // The sound effects of the table decoded so far.
    static std::vector<std::string> loadedEffects()
    {
        std::vector<std::string> loaded;
        for (int id = 1; !ResourceManage::getSoundName(id).empty(); ++id) {
            const std::string name = ResourceManage::getSoundName(id);
            const std::string path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
            if (ccaudio::platform::SimpleAudioEngine::bufferManager()->bufferForFile(path, false) !=
                ccaudio::platform::CDBufferManager::kCDNoBuffer)
                loaded.push_back(name);
        }
        return loaded;
    }

    bool m_Preloaded = false;
    std::vector<std::string> m_LoadsInFrames;
    // The effects decoded when the battle was about to be built.
    std::vector<std::string> m_EffectsBeforeBattle;

    RoadAccount m_Road;
    std::vector<std::string> m_Lessons;
    int m_Swipes = 0;
    // Battle frames while the lessons steered, and those of them with the head on a wall.
    int m_LessonFrames = 0;
    int m_LessonWallFrames = 0;
    testsupport::Pixel m_Grass{};

    // Shipped resources are old files: kept reads of them hold, as in the program.
    testsupport::FilesCountAsOld m_ShippedFiles;
    std::string m_Database;
    int m_Port = 0;
    std::unique_ptr<standin::GameServer> m_Game;
    std::unique_ptr<standin::HttpFront> m_Front;
    std::thread m_Serving;
    std::unique_ptr<testsupport::SilentListener> m_Silent;
};

} // namespace e2e
