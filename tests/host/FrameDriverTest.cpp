/*
 * Checks host::FrameDriver, which calls a callback every interval refreshes of a 60 Hz display,
 * timed by host::Clock. Each test holds a host::ManualClock, so time moves only when the test
 * advances it. The static pumpOnce fires the live driver when it is due and reports whether it
 * did, and microsUntilDue gives the wait, -1 with no live driver; only the driver started last is
 * live. Given an Events object, pumpOnce pumps it before the frame, and run repeats until a quit.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "GLTest.h"
#include "host/Clock.h"
#include "host/Events.h"
#include "host/FrameDriver.h"

namespace {

using host::FrameDriver;

// Whole refreshes, each rounded up to the microsecond so none falls short.
void advanceRefreshes(host::ManualClock& clock, int refreshes) { clock.advanceMicros(refreshes * int64_t(16'667)); }

TEST(FrameDriver, IntervalIsTheIntegerPartOfSixtyTimesTheSeconds)
{
    // The interval is 60 × seconds rounded down, at least 1: 0.05 s gives 3, and 1/120 s gives 1.
    const struct { double seconds; int interval; } cases[] = {
        {1.0 / 60.0, 1}, {0.25, 15}, {1.0 / 30.0, 2}, {1.0, 60}, {0.05, 3},
        {0.02, 1},      // 1.2 refreshes
        {0.0, 1},       // a driver cannot fire faster than the display
        {-1.0, 1},
        {1.0 / 120.0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameDriver::intervalForSeconds(c.seconds), c.interval) << c.seconds;
}

TEST(FrameDriver, FiresEveryIntervalRefreshesOfTheClock)
{
    host::ManualClock clock;
    int frames = 0;
    FrameDriver driver;
    driver.start([&] { ++frames; }, 1);
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));  // the first call waits one refresh
    advanceRefreshes(clock, 1);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    clock.advanceMicros(8'333);
    // Half a refresh, 8'333 µs, is not enough; the next 8'334 make a full 16'667.
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    clock.advanceMicros(8'334);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(frames, 2);

    // Paused rate: every 15th refresh.
    driver.start([&] { ++frames; }, FrameDriver::intervalForSeconds(0.25));
    // At 0.25 s the interval is 15, so refreshes 1 to 14 pass without a call.
    for (int refresh = 1; refresh < 15; ++refresh) {
        advanceRefreshes(clock, 1);
        EXPECT_FALSE(FrameDriver::pumpOnce(nullptr)) << refresh;
    }
    advanceRefreshes(clock, 1);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(frames, 3);

    // A first call at once, then the interval as usual.
    driver.start([&] { ++frames; }, 2, true);
    // Asked to fire at once, the driver is due with no wait.
    EXPECT_EQ(FrameDriver::microsUntilDue(), 0);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    advanceRefreshes(clock, 1);
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    advanceRefreshes(clock, 1);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(frames, 5);
}

TEST(FrameDriver, MissedRefreshesGiveOneCallAndTheClockMayStepBack)
{
    host::ManualClock clock;
    int frames = 0;
    FrameDriver driver;
    driver.start([&] { ++frames; }, 2);
    advanceRefreshes(clock, 10);  // a stall
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    // The stall gives one call, and the schedule keeps its two-refresh grid: the next call is due
    // at 12 refreshes, 200'000 µs, and 166'670 µs have passed, leaving 33'330.
    EXPECT_EQ(FrameDriver::microsUntilDue(), 200'000 - 166'670);
    advanceRefreshes(clock, 2);
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));

    clock.advanceSeconds(-1.0);  // the wall clock was set back
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    advanceRefreshes(clock, 2);
    // After the step back, the driver waits only its usual two refreshes rather than the lost
    // second.
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(frames, 3);
}

TEST(FrameDriver, OnlyOneDriverIsLive)
{
    host::ManualClock clock;
    std::string calls;
    FrameDriver a, b;
    EXPECT_EQ(FrameDriver::live(), nullptr);
    // With no live driver there is nothing to wait for.
    EXPECT_EQ(FrameDriver::microsUntilDue(), -1);
    a.start([&] { calls += "a"; }, 1);
    a.start([&] { calls += "A"; }, 1);  // restarting replaces the callback
    b.start([&] { calls += "b"; }, 1);
    EXPECT_FALSE(a.isLive());
    EXPECT_TRUE(b.isLive());
    // b was just started with interval 1, so it is due one refresh later.
    EXPECT_EQ(FrameDriver::microsUntilDue(), 16'667);
    advanceRefreshes(clock, 1);
    FrameDriver::pumpOnce(nullptr);
    b.invalidate();
    advanceRefreshes(clock, 1);
    // After invalidate(), b no longer fires.
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    {
        FrameDriver c;
        c.start([&] { calls += "c"; }, 1);
    }
    EXPECT_EQ(FrameDriver::live(), nullptr);  // destroyed drivers are gone
    advanceRefreshes(clock, 1);
    EXPECT_FALSE(FrameDriver::pumpOnce(nullptr));
    // Only b's one call ran: a was replaced before any refresh, and c never fired.
    EXPECT_EQ(calls, "b");
}

TEST(FrameDriver, CallbackMayReplaceOrDestroyItsOwnDriver)
{
    host::ManualClock clock;
    std::string calls;
    auto first = std::make_unique<FrameDriver>();
    FrameDriver second;
    // As a director changing its animation interval from inside a frame does.
    first->start([&] {
        calls += "1";
        second.start([&] { calls += "2"; }, 15);
        first.reset();
    }, 1);
    advanceRefreshes(clock, 1);
    // pumpOnce must survive its callback destroying the driver it is calling, and it still reports
    // the call.
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(second.isLive());
    advanceRefreshes(clock, 15);
    // second's interval of 15 counts from its start inside the first call.
    EXPECT_TRUE(FrameDriver::pumpOnce(nullptr));
    EXPECT_EQ(calls, "12");
}

class FrameDriverWithEvents : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        events.setWindow(&testsupport::glWindow());
    }
    void TearDown() override { events.reset(); }
    host::Events events;
};

TEST_F(FrameDriverWithEvents, EventsArePumpedBeforeTheFrame)
{
    struct Handler : host::EventHandler {
        std::string* order;
        void key(host::Key) override { *order += "key "; }
    } handler;
    std::string order;
    handler.order = &order;
    events.setHandler(&handler);

    host::ManualClock clock;
    FrameDriver driver;
    driver.start([&] { order += "frame "; }, 1);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    advanceRefreshes(clock, 1);
    // The key pushed before the due refresh reaches the handler before the frame callback.
    EXPECT_TRUE(FrameDriver::pumpOnce(&events));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_FALSE(FrameDriver::pumpOnce(&events));  // events flow between frames too
    EXPECT_EQ(order, "key frame key ");
}

TEST_F(FrameDriverWithEvents, RunEndsOnQuitRequestOrWindowClose)
{
    host::ManualClock clock;
    int frames = 0;
    FrameDriver driver;
    // Each frame moves the clock on by a refresh, so run never has to wait.
    driver.start([&] {
        advanceRefreshes(clock, 1);
        if (++frames == 3)
            FrameDriver::requestQuit();
    }, 1);
    advanceRefreshes(clock, 1);
    // run returns after the third frame asks for a quit.
    FrameDriver::run(&events);
    EXPECT_EQ(frames, 3);

    driver.start([&] {
        advanceRefreshes(clock, 1);
        if (++frames == 5) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }, 1);
    advanceRefreshes(clock, 1);
    FrameDriver::run(&events);  // a stale quit request does not stop the next run
    EXPECT_EQ(frames, 5);
    // The SDL_QUIT pushed from the fifth frame ends the second run, and events records it.
    EXPECT_TRUE(events.quitRequested());
}

} // namespace
