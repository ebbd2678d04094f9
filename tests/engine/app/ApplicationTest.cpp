/*
 * Tests the Linux application shell: launching a game, the frame driver that turns display
 * refreshes into director frames, the rounding of frame intervals to refreshes, pause, background
 * and view end, the language and platform queries, window life-cycle events and the application
 * singleton's checks. The fixture reuses one static application over the test window. SetUp
 * destroys the director caller and resets the launch counters, so each test begins with no driver.
 * Time moves only when refresh advances the manual clock; each refresh then pumps the run loop
 * once and reports whether the director's frame count grew.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "GLTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "engineVersion.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Events.h"
#include "host/FrameDriver.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

using namespace cc;

namespace {

// Counts the frames it draws and whether the GL context was current for them.
class CountingScene : public CCScene {
public:
    static CountingScene* create()
    {
        // Autoreleased, so the creation reference is released when TearDown pops the pool.
        CountingScene* scene = new CountingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void draw() override
    {
        ++draws;
        // Counts draws made while no GL context was current.
        if (SDL_GL_GetCurrentContext() == nullptr)
            ++drawsWithoutContext;
    }
    int draws = 0;
    int drawsWithoutContext = 0;
};

// The game's start-up as the engine expects it: view, design resolution, interval,
// projection, first scene.
class GameApplication : public CCApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        // Launches are counted even when the launch fails, so a failing launch can still be seen
        // to have been tried.
        ++launches;
        if (!launchSucceeds)
            return false;
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, kResolutionShowAll);
        // A 1/60 s interval gives the caller an interval of 1 refresh, as the first test checks.
        director->setAnimationInterval(1.0 / 60);
        director->setProjection(kCCDirectorProjection2D);
        scene = CountingScene::create();
        director->runWithScene(scene);
        return true;
    }
    // Stops animation without stopping the driver; the background test shows the driver stays live
    // but no frames run.
    void applicationDidEnterBackground() override { CCDirector::sharedDirector()->stopAnimation(); }
    void applicationWillEnterForeground() override { CCDirector::sharedDirector()->startAnimation(); }

    bool launchSucceeds = true;
    int launches = 0;
    CountingScene* scene = nullptr;
};

// One application per process, over the test window's surface; frames come from the
// host's frame driver on a clock moved by hand.
class Application : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The death test shows that a second live CCApplication fails an assertion, so every test
        // reuses this single object.
        static GameApplication* application = new GameApplication();  // kept to the end, like the game's
        app = application;
        // The view over the test window is made only once, and later tests find it already shared.
        if (!EAGLView::sharedEGLView()) {
            ASSERT_NE(EAGLView::create(&testsupport::glWindow()), nullptr);
        }
        host::Events::shared().setWindow(&testsupport::glWindow());
        host::Events::shared().setHandler(EAGLView::sharedEGLView());
        // Destroying the caller here leaves each test without a driver until it runs the app or
        // changes the interval.
        CCDirectorCaller::destroy();
        app->launchSucceeds = true;
        app->launches = 0;
    }

    void TearDown() override
    {
        // Undoes a pause a test may have left, so the next test starts from the usual interval.
        CCDirector::sharedDirector()->resume();
        CCDirectorCaller::destroy();
        host::Events::shared().setHandler(nullptr);
        // Releases what the test autoreleased, including scenes it created.
        CCPoolManager::sharedPoolManager()->pop();
    }

    // Lets one display refresh pass and turns the run loop once; true when a frame ran.
    bool refresh()
    {
        // Advances the clock just past one refresh period so the driver counts the refresh as
        // passed despite integer rounding. The interval cases imply 60 refreshes a second, which
        // gives 16666 + 1 microseconds.
        clock.advanceMicros(1'000'000 / host::FrameDriver::kRefreshRate + 1);
        const unsigned int before = CCDirector::sharedDirector()->getTotalFrames();
        host::FrameDriver::pumpOnce(&host::Events::shared());
        // True only for exactly one director frame during this turn.
        return CCDirector::sharedDirector()->getTotalFrames() == before + 1;
    }

    int framesIn(int refreshes)
    {
        int frames = 0;
        for (int i = 0; i < refreshes; ++i)
            frames += refresh() ? 1 : 0;
        return frames;
    }

    host::ManualClock clock;
    GameApplication* app = nullptr;
};

TEST_F(Application, RunLaunchesTheGameThenTheDisplayDrivesTheMainLoop)
{
    EXPECT_EQ(CCApplication::sharedApplication(), app);
    // run launches the game through the delegate and returns 0, leaving a live driver.
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(app->launches, 1);

    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    ASSERT_NE(caller->getDisplayLink(), nullptr);
    EXPECT_EQ(host::FrameDriver::live(), caller->getDisplayLink());
    EXPECT_EQ(caller->getInterval(), 1);

    // The first frame at the first turn, without waiting for a refresh; then none
    // until a refresh, and one per refresh.
    const unsigned int before = CCDirector::sharedDirector()->getTotalFrames();
    // The first pump draws a frame with no clock advance; the second pump, also without an
    // advance, draws none.
    host::FrameDriver::pumpOnce(&host::Events::shared());
    EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), before + 1);
    host::FrameDriver::pumpOnce(&host::Events::shared());
    EXPECT_EQ(CCDirector::sharedDirector()->getTotalFrames(), before + 1);
    EXPECT_EQ(framesIn(4), 4);
    EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), app->scene);
    // Five draws: the immediate frame plus one for each of the 4 refreshes.
    EXPECT_EQ(app->scene->draws, 5);

    // Each frame makes the surface's context current first.
    SDL_GL_MakeCurrent(testsupport::glWindow().sdlWindow(), nullptr);
    EXPECT_TRUE(refresh());
    EXPECT_EQ(app->scene->drawsWithoutContext, 0);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(Application, FailedLaunchLeavesTheProgramWithoutFrames)
{
    app->launchSucceeds = false;
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(app->launches, 1);
    // A launch that returns false leaves no display link and no live driver, so refreshes run no
    // frames.
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getDisplayLink(), nullptr);
    EXPECT_EQ(host::FrameDriver::live(), nullptr);
    EXPECT_EQ(framesIn(3), 0);
}

TEST_F(Application, FrameIntervalIsTheWholeNumberOfRefreshes)
{
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    struct Case {
        double seconds;
        int refreshes;
    };
    // Below one refresh a display cannot go: such intervals count as one.
    const Case cases[] = {{1.0 / 60, 1}, {0.25, 15}, {1.0 / 30, 2}, {0.5, 30}, {0.02, 1}, {1.0 / 120, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The old driver is gone once replaced: it is told apart by its serial, never
        // by an address a new one may reuse.
        const uint64_t before = caller->getDisplayLink() ? caller->getDisplayLink()->serial() : 0;
        app->setAnimationInterval(c.seconds);
        EXPECT_EQ(caller->getInterval(), c.refreshes);
        // Every change replaces the driver; only the new one is live.
        ASSERT_NE(caller->getDisplayLink(), nullptr);
        EXPECT_EQ(host::FrameDriver::live(), caller->getDisplayLink());
        EXPECT_GT(caller->getDisplayLink()->serial(), before);
        EXPECT_EQ(caller->getDisplayLink()->interval(), c.refreshes);
    }
}

TEST_F(Application, PausedDirectorRunsEveryFifteenthRefresh)
{
    app->run();
    // Pausing right after this frame makes the director run every 15th refresh.
    ASSERT_EQ(framesIn(1), 1);
    CCDirector::sharedDirector()->pause();  // what losing the focus does
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 15);
    // 14 refreshes give no frame, the 15th gives one, and the next 30 give two.
    EXPECT_EQ(framesIn(14), 0);
    EXPECT_EQ(framesIn(1), 1);
    EXPECT_EQ(framesIn(30), 2);

    CCDirector::sharedDirector()->resume();
    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->getInterval(), 1);
    EXPECT_EQ(framesIn(3), 3);
}

TEST_F(Application, BackgroundStopsFramesWhileTheDriverKeepsFiring)
{
    app->run();
    ASSERT_EQ(framesIn(2), 2);
    // The driver stays live in the background, but no frames run until the foreground call starts
    // animation again.
    app->applicationDidEnterBackground();
    EXPECT_NE(host::FrameDriver::live(), nullptr);
    EXPECT_EQ(framesIn(5), 0);
    app->applicationWillEnterForeground();
    EXPECT_EQ(framesIn(2), 2);
}

TEST_F(Application, StartingTheMainLoopTwiceLeavesOneDriver)
{
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    // A second start replaces the first driver, which gets a higher serial, and only the new
    // driver fires.
    caller->startMainLoop();
    const uint64_t first = caller->getDisplayLink()->serial();
    caller->startMainLoop();
    EXPECT_GT(caller->getDisplayLink()->serial(), first);
    EXPECT_EQ(host::FrameDriver::live(), caller->getDisplayLink());
    EXPECT_EQ(framesIn(3), 3);  // one main loop per refresh, not two
}

TEST_F(Application, EndingTheViewStopsTheDriver)
{
    app->run();
    ASSERT_EQ(framesIn(1), 1);
    // Ending the view clears the live driver, so later refreshes run nothing.
    CCEGLView::sharedOpenGLView()->end();
    EXPECT_EQ(host::FrameDriver::live(), nullptr);
    EXPECT_EQ(framesIn(3), 0);
}

TEST_F(Application, LanguageComesFromTheDesktopSession)
{
    struct Case {
        const char* language;
        ccLanguageType expected;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", kLanguageChinese}, {"en_GB", kLanguageEnglish}, {"sv_SE", kLanguageEnglish},
        {"fr", kLanguageFrench},           {"it_IT", kLanguageItalian}, {"de_DE", kLanguageGerman},
        {"es", kLanguageSpanish},          {"nl", kLanguageDutch},      {"ru_RU", kLanguageRussian},
        {"ko", kLanguageKorean},           {"ja_JP", kLanguageJapanese}, {"hu", kLanguageHungarian},
        {"pt_BR", kLanguagePortuguese},    {"ar", kLanguageArabic},     {"C", kLanguageEnglish},
    };
    // All four variables are saved and then unset, so in each case only the LANGUAGE value set
    // below decides the result.
    const std::vector<std::string> names{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const std::string& name : names) {
        if (const char* value = std::getenv(name.c_str()))
            saved.emplace_back(name, value);
        unsetenv(name.c_str());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setenv("LANGUAGE", c.language, 1);
        // Only the language prefix counts, as zh_CN.UTF-8 shows. Unlisted languages such as sv_SE,
        // and the C locale, give English.
        EXPECT_EQ(app->getCurrentLanguage(), c.expected);
    }
    // Restores the saved environment so later tests see the session's own language.
    unsetenv("LANGUAGE");
    for (const auto& entry : saved)
        setenv(entry.first.c_str(), entry.second.c_str(), 1);
}

TEST_F(Application, TargetPlatformFollowsTheIdiom)
{
    EXPECT_EQ(app->getTargetPlatform(), kTargetPhone);
    host::Device::setIdiom(host::Device::Idiom::Pad);
    EXPECT_EQ(app->getTargetPlatform(), kTargetPad);
    // Sets the idiom back to Phone so later tests find the default.
    host::Device::setIdiom(host::Device::Idiom::Phone);
    // The enum values themselves are checked as well, so renumbering fails this test.
    EXPECT_EQ(static_cast<int>(kTargetPhone), 4);
    EXPECT_EQ(static_cast<int>(kTargetPad), 5);
}

TEST_F(Application, VersionBannerIsTheConfigurationsEngineVersion)
{
    const std::string banner = engineVersion();
    EXPECT_FALSE(banner.empty());
    EXPECT_EQ(engineVersion(), engineVersion());
    // The banner must be the same string the configuration holds under "engine.version".
    EXPECT_EQ(banner, CCConfiguration::sharedConfiguration()->getCString("engine.version", ""));
}

// What the platform's application delegate is told as the window goes away and back.
class LifeCycleRecorder : public host::EventHandler {
public:
    void app(host::AppEvent event) override
    {
        // Indexed by the event's enum value, so this table must follow AppEvent's order.
        static const char* names[] = {"resign", "become", "background", "foreground", "quit"};
        log.push_back(names[static_cast<int>(event)]);
    }
    std::vector<std::string> log;
};

TEST_F(Application, MinimisedWindowReturnsActiveWhenItKeptTheFocus)
{
    host::Events& events = host::Events::shared();
    // Starts the shared event state from empty, so earlier window events do not affect the
    // expected log.
    events.reset();
    LifeCycleRecorder recorder;
    events.setHandler(&recorder);
    auto window = [](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        // The test window's ID lets the events be matched to that window.
        event.window.windowID = SDL_GetWindowID(testsupport::glWindow().sdlWindow());
        SDL_PushEvent(&event);
    };
    // Without a window manager the focus never moves: the return itself reactivates.
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    // With one, the focus goes and comes back on its own.
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // A single pump delivers all seven pushed events in order.
    events.pump();
    // Both sequences give the same four calls: a restore without a focus change reactivates the
    // app itself, while a restore before FOCUS_GAINED reactivates it on the focus event.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"resign", "background", "foreground", "become", "resign",
                                                      "background", "foreground", "become"}));
    events.setHandler(nullptr);
}

class PlainApplication : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// An object that lost its record behind the shell's back.
class UnrecordedApplication : public PlainApplication {
public:
    // Clearing the static record makes this object's destructor fail its check that the record
    // points to it.
    UnrecordedApplication() { sm_pSharedApplication = nullptr; }
};

// In fresh processes: these need no application, or exactly their own.
TEST(ApplicationDeathTest, BrokenSingletonStopsTheProgram)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test
    // program, where the fixture's static application does not exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no application created, asking for it fails the assertion naming sm_pSharedApplication.
    EXPECT_DEATH(CCApplication::sharedApplication(), "sm_pSharedApplication");
    EXPECT_DEATH(
        {
            PlainApplication first;
            PlainApplication second;
        },
        "! sm_pSharedApplication");
    // Fails in the destructor, because the constructor cleared the record.
    EXPECT_DEATH({ UnrecordedApplication lost; }, "this == sm_pSharedApplication");
}

TEST(ApplicationLifetime, DestroyingTheApplicationClearsTheRecord)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in a child process, whose exit code reports whether the second application became the
    // shared one.
    EXPECT_EXIT(
        {
            { PlainApplication first; }
            PlainApplication second;  // allowed again once the first is gone
            std::exit(CCApplication::sharedApplication() == &second ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
