#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppController.h"
#include "CCDirector.h"
#include "Flow/IBattleScene.h"
#include "Network/QuvHttpClient.h"
#include "Settings.h"
#include "cocoa/CCRefPtr.h"
#include "host/Clock.h"
#include "host/Events.h"
#include "host/FrameDriver.h"
#include "platform/linux/CCEGLView.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

using namespace cc;

// Claims every touch and keeps its GL location.
class Finger : public CCObject, public CCTargetedTouchDelegate {
public:
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override
    {
        log.push_back("began");
        locations.push_back(touch->getLocation());
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { log.push_back("ended"); }
    std::vector<std::string> log;
    std::vector<CCPoint> locations;
};

void pushWindowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

void pushClick(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Counts the pauses the window's life asks of a battle in progress.
class BattleInProgress : public IBattleScene {
public:
    void pauseGameScene() override { ++pauses; }
    void resumeGameScene() override { ++resumes; }
    void startBattleGuide() override {}
    bool isOutcomeDecided() const override { return outcomeDecided; }
    bool outcomeDecided = false;
    int pauses = 0;
    int resumes = 0;
};

// The program as main() runs it, its run loop turned by hand on a hand-moved clock.
TEST(AppController, WindowLifeDrivesTheApplicationAndClicksArriveInDesignUnits)
{
    host::ManualClock clock;
    Settings settings;
    settings.windowWidth = 640;
    settings.windowHeight = 1136;  // a tall window: the design shown whole, bordered above and below
    auto controller = std::make_unique<AppController>(settings);
    ASSERT_TRUE(controller->didFinishLaunching());
    const CCRefPtr<QuvHttpClient> client(QuvHttpClient::getInstance());
    CCDirector* director = CCDirector::sharedDirector();
    host::Events& events = host::Events::shared();

    auto framesIn = [&](int refreshes) {
        const unsigned int before = director->getTotalFrames();
        for (int i = 0; i < refreshes; ++i) {
            clock.advanceMicros(1'000'000 / host::FrameDriver::kRefreshRate + 1);
            host::FrameDriver::pumpOnce(&events);
        }
        return static_cast<int>(director->getTotalFrames() - before);
    };
    ASSERT_EQ(framesIn(3), 3);

    auto finger = CCRefPtr<Finger>::adopt(new Finger());
    director->getTouchDispatcher()->addTargetedDelegate(finger.get(), -1000, true);
    pushClick(SDL_MOUSEBUTTONDOWN, 320, 568);
    pushClick(SDL_MOUSEBUTTONUP, 320, 568);
    framesIn(1);
    EXPECT_EQ(finger->log, (std::vector<std::string>{"began", "ended"}));
    ASSERT_EQ(finger->locations.size(), 1u);
    EXPECT_NEAR(finger->locations[0].x, 320, 1e-3);
    EXPECT_NEAR(finger->locations[0].y, 480, 1e-3);  // y up from the design's bottom, 88 pixels above the window's
    EXPECT_TRUE(director->getWinSize().equals(CCSize(640, 960)));

    // Resized to a square: the design scaled to half, bordered left and right, drawn there,
    // and clicks follow it.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 480, 480);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.windowID = SDL_GetWindowID(window);
    resize.window.data1 = 480;
    resize.window.data2 = 480;
    SDL_PushEvent(&resize);
    framesIn(1);
    const CCRect viewport = CCEGLView::sharedOpenGLView()->getViewPortRect();
    EXPECT_TRUE(viewport.equals(CCRect(80, 0, 320, 480)))
        << viewport.origin.x << ", " << viewport.origin.y << " " << viewport.size.width << " x " << viewport.size.height;
    EXPECT_TRUE(director->getWinSize().equals(CCSize(640, 960)));
    const struct {
        int x, y;
        CCPoint design;
    } clicks[] = {{240, 240, CCPoint(320, 480)}, {112, 432, CCPoint(64, 96)}, {399, 1, CCPoint(638, 958)}};
    for (const auto& click : clicks) {
        finger->locations.clear();
        pushClick(SDL_MOUSEBUTTONDOWN, click.x, click.y);
        pushClick(SDL_MOUSEBUTTONUP, click.x, click.y);
        framesIn(1);
        ASSERT_EQ(finger->locations.size(), 1u) << click.x << ", " << click.y;
        EXPECT_NEAR(finger->locations[0].x, click.design.x, 1e-3) << click.x << ", " << click.y;
        EXPECT_NEAR(finger->locations[0].y, click.design.y, 1e-3) << click.x << ", " << click.y;
    }
    director->getTouchDispatcher()->removeDelegate(finger.get());

    // Focus lost: paused, a frame every 15th refresh; focus back: every refresh. A
    // battle in progress is paused and stays so: the player resumes it.
    BattleInProgress battle;
    IBattleScene::setCurrent(&battle);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    framesIn(1);
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(framesIn(15), 1);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    framesIn(1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(framesIn(4), 4);
    EXPECT_EQ(battle.pauses, 1);

    // Minimised: no frames at all; restored: running again.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(framesIn(30), 0);
    // Going away resigns active, then enters the background: each pauses the battle.
    EXPECT_EQ(battle.pauses, 3);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    framesIn(1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(framesIn(4), 4);
    EXPECT_EQ(battle.resumes, 0);

    // A battle playing out its decided end is not paused: the director alone waits.
    battle.outcomeDecided = true;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    framesIn(1);
    EXPECT_TRUE(director->isPaused());
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    framesIn(1);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    framesIn(1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(battle.pauses, 3);
    IBattleScene::setCurrent(nullptr);

    // Addresses opened in the program go to the social sign-in client, which knows only
    // its services' answers.
    EXPECT_TRUE(controller->handleOpenURL("wb4017350983://response?state=1"));
    EXPECT_TRUE(controller->openURL("tencent293184570://qzapp", "com.example.browser", ""));
    EXPECT_FALSE(controller->handleOpenURL("https://example.org/"));

    // Closing the window ends the run loop.
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(controller->run(), 0);
    EXPECT_TRUE(events.quitRequested());

    // Teardown stops the server client: only this test's reference is left.
    controller.reset();
    EXPECT_EQ(client->retainCount(), 1u);
}

} // namespace
