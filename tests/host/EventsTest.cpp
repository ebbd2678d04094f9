/*
 * Checks host::Events, which takes SDL events from the queue on pump() and hands them to an
 * EventHandler as touches, text, keyboard notices, life-cycle events, resizes and keys. The
 * fixture builds SDL events aimed at the test GL window and pushes them onto SDL's queue. pumped()
 * then runs one pump into a Recorder, which writes each handler call as a line, so a test compares
 * the whole sequence. The expected pixels show a 640 by 960 window: a finger at 0.5, 0.25 lands at
 * 320, 240. One test forks a child to check that SIGINT and SIGTERM each become a single quit.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "GLTest.h"
#include "host/Events.h"
#include "host/QuitSignals.h"

namespace {

using host::AppEvent;
using host::Frame;
using host::KeyboardNotice;
using host::Touch;
using host::TouchPhase;

// Writes every call as one line, so a test compares the whole sequence.
class Recorder : public host::EventHandler {
public:
    std::vector<std::string> log;

    void touches(TouchPhase phase, const std::vector<Touch>& list) override
    {
        static const char* names[] = {"began", "moved", "ended", "cancelled"};
        // Indexes by the enum's value, so TouchPhase must keep began, moved, ended and cancelled
        // as 0 to 3; coordinates are truncated, so 12.9 logs as 12.
        std::string line = names[static_cast<int>(phase)];
        for (const Touch& t : list)
            line += " " + std::to_string(t.id) + "@" + std::to_string(int(t.x)) + "," + std::to_string(int(t.y));
        log.push_back(line);
    }
    void insertText(const std::string& text) override { log.push_back("text " + text); }
    void markedText(const std::string& text) override { log.push_back("marked " + text); }
    void deleteBackward() override { log.push_back("backspace"); }
    void keyboard(KeyboardNotice kind, const Frame& begin, const Frame& end, float duration) override
    {
        static const char* names[] = {"will-show", "did-show", "will-hide", "did-hide"};
        log.push_back(std::string(names[static_cast<int>(kind)]) + " " + frame(begin) + " -> " + frame(end) +
                      " " + std::to_string(int(duration * 1000)) + "ms");
    }
    void app(AppEvent event) override
    {
        static const char* names[] = {"resign", "become", "background", "foreground", "quit"};
        log.push_back(names[static_cast<int>(event)]);
    }
    void resized(int width, int height) override
    {
        log.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
    }
    void key(host::Key key) override { log.push_back(key == host::Key::Back ? "back" : "menu"); }

    static std::string frame(const Frame& f)
    {
        return "(" + std::to_string(int(f.x)) + "," + std::to_string(int(f.y)) + "," + std::to_string(int(f.width)) +
               "," + std::to_string(int(f.height)) + ")";
    }
};

class EventsTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Pumping and flushing first drops anything queued by window creation or earlier tests, so
        // the first pumped() log holds only this test's events.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        events.setWindow(&testsupport::glWindow());
        events.setHandler(&recorder);
        windowId = SDL_GetWindowID(testsupport::glWindow().sdlWindow());
    }
    void TearDown() override { events.reset(); }

    void push(SDL_Event event)
    {
        event.common.timestamp = SDL_GetTicks();
        // An ASSERT here leaves only this helper, so the test runs on but is still marked failed.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep their fields in different union members, so only the one
        // the type reads is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId;
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // x and y are fractions of the window, as SDL gives finger positions; device 7 is the default
    // touch device, and another value makes the same finger number a distinct finger.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = windowId;
        push(e);
    }
    void window(Uint8 what, int data1 = 0, int data2 = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        push(e);
    }
    void key(SDL_Keycode sym, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        push(e);
    }
    void text(Uint32 type, const char* utf8)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            e.text.windowID = windowId;
            SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        } else {
            e.edit.windowID = windowId;
            SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        }
        push(e);
    }
    std::vector<std::string> pumped()
    {
        // Clearing first makes each call return only what this one pump delivered.
        recorder.log.clear();
        events.pump();
        return recorder.log;
    }

    host::Events events;
    Recorder recorder;
    Uint32 windowId = 0;
};

using Log = std::vector<std::string>;

TEST_F(EventsTest, MouseIsOneFingerOnlyWhileTheLeftButtonIsDown)
{
    mouse(SDL_MOUSEMOTION, 5, 5);  // hovering is no touch
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 11, 21);  // already down
    mouse(SDL_MOUSEBUTTONDOWN, 12, 22, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 30, 40);
    mouse(SDL_MOUSEBUTTONUP, 31, 41, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 50, 60);
    mouse(SDL_MOUSEMOTION, 70, 80);
    mouse(SDL_MOUSEBUTTONUP, 50, 60);
    // Only a left press with no touch down begins touch 0; hovering, the repeated left press, the
    // right button and the second left release add nothing.
    EXPECT_EQ(pumped(), (Log{"began 0@10,20", "moved 0@30,40", "ended 0@50,60"}));
    EXPECT_EQ(events.liveTouchCount(), 0u);
}

TEST_F(EventsTest, FingersGetSmallIdsInWindowPixelsAndReuseFreedIds)
{
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 9002, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 9002, 0.3f, 0.3f);  // already down
    finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f, 8);  // same finger number on another device
    finger(SDL_FINGERMOTION, 9002, 0.75f, 0.75f);
    finger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f);  // never began
    finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9003, 1.0f, 1.0f);  // takes the freed id 0
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);       // the mouse shares the id space
    // Finger 9001 gets id 0 at 0.5 × 640, 0.25 × 960 = 320, 240; 9002 gets 1; 9001 on device 8
    // gets 2; finger 1234 moves without beginning and is dropped; 9003 takes the freed id 0 at
    // 640, 960, and the mouse takes 3.
    EXPECT_EQ(pumped(), (Log{"began 0@320,240", "began 1@160,480", "began 2@64,96", "moved 1@480,720",
                             "ended 0@320,480", "began 0@640,960", "began 3@100,100"}));
    EXPECT_EQ(events.liveTouchCount(), 4u);
}

TEST_F(EventsTest, SdlCopiesBetweenMouseAndTouchAreIgnored)
{
    // SDL_TOUCH_MOUSEID marks a mouse event SDL made from a touch, and SDL_MOUSE_TOUCHID a touch
    // made from the mouse; taking either would report one press twice.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(pumped(), Log{});
}

TEST_F(EventsTest, TextFlowsOnlyWhileTextInputIsOnAndKeyboardNoticesFollowOnTheNextPump)
{
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    // With text input off, Backspace and Return yield no calls.
    EXPECT_EQ(pumped(), Log{});

    events.startTextInput();
    // The second start queues no second pair of notices.
    events.startTextInput();  // no second keyboard
    EXPECT_TRUE(events.isTextInputActive());
    text(SDL_TEXTEDITING, "n");
    text(SDL_TEXTEDITING, "");
    text(SDL_TEXTINPUT, "ab");
    text(SDL_TEXTINPUT, "\xe4\xbd\xa0");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, 1);  // held down
    key(SDLK_RETURN);
    // A held Backspace still deletes and Return arrives as the text "\n", while the letter key
    // yields no call; typed letters arrive through SDL_TEXTINPUT events.
    key(SDLK_a);
    // 45% of the 960-pixel surface: 432 pixels, rising from below the bottom edge.
    EXPECT_EQ(pumped(), (Log{"will-show (0,960,640,432) -> (0,528,640,432) 250ms",
                             "did-show (0,960,640,432) -> (0,528,640,432) 250ms", "marked n", "marked ",
                             "text ab", "text \xe4\xbd\xa0", "backspace", "backspace", "text \n"}));

    // With a 300-pixel keyboard the hide frames start at 960 − 300 = 660.
    events.setKeyboardHeight(300);
    events.stopTextInput();
    events.stopTextInput();
    EXPECT_FALSE(events.isTextInputActive());
    key(SDLK_BACKSPACE);
    EXPECT_EQ(pumped(), (Log{"will-hide (0,660,640,300) -> (0,960,640,300) 250ms",
                             "did-hide (0,660,640,300) -> (0,960,640,300) 250ms"}));
    // The notices are sent once; a second pump finds nothing.
    EXPECT_EQ(pumped(), Log{});
}

TEST_F(EventsTest, NoticesQueuedFromAHandlerWaitForTheNextPump)
{
    struct Reopener : Recorder {
        host::Events* events = nullptr;
        void keyboard(KeyboardNotice kind, const Frame& b, const Frame& e, float d) override
        {
            Recorder::keyboard(kind, b, e, d);
            if (kind == KeyboardNotice::DidHide)
                events->startTextInput();
        }
    } reopener;
    reopener.events = &events;
    events.setHandler(&reopener);
    events.setKeyboardHeight(100);
    events.startTextInput();
    events.stopTextInput();
    events.pump();
    // The start and stop before the pump give will-show, did-show, will-hide and did-hide; the
    // will-show queued from inside the did-hide call is not among them.
    EXPECT_EQ(reopener.log.size(), 4u);
    events.pump();
    ASSERT_EQ(reopener.log.size(), 6u);
    EXPECT_EQ(reopener.log[4].rfind("will-show", 0), 0u);
    EXPECT_TRUE(events.isTextInputActive());
}

TEST_F(EventsTest, LifeCycleFromWindowEvents)
{
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    finger(SDL_FINGERUP, 1, 0.5f, 0.5f);  // cancelled already
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);  // resigns first
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 480, 800);
    window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Losing focus cancels both live touches in one call, then resigns; the repeated loss and the
    // cancelled finger's lift add nothing. Minimizing resigns before going to the background, the
    // second restore adds nothing, and the window close and SDL_QUIT together give a single quit.
    EXPECT_EQ(pumped(), (Log{"began 0@320,480", "began 1@10,10", "cancelled 1@10,10 0@320,480", "resign", "become",
                             "resign", "background", "foreground", "become", "resized 480x800", "quit"}));
    EXPECT_TRUE(events.quitRequested());
    EXPECT_TRUE(events.isActive());
    EXPECT_FALSE(events.isInBackground());
}

// Ctrl-C and SIGTERM are handed out as the quit a closed window is, once, in a forked child
// so that the test program's own signals stay as they were.
TEST(EventsQuitSignal, ASignalIsHandedOutAsTheQuit)
{
    for (const int number : {SIGINT, SIGTERM}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With default handling in the child, only install() can turn the signal into anything
            // but termination.
            signal(number, SIG_DFL);
            host::QuitSignals::install();
            host::QuitSignals::setGrace(3'600'000);
            host::Events events;
            Recorder recorder;
            events.setHandler(&recorder);
            events.pump();
            // Exit code 3 flags a call or a quit request seen before any signal.
            if (!recorder.log.empty() || events.quitRequested())
                _exit(3);
            raise(number);
            events.pump();
            // The second pump must add nothing, so the signal yields exactly one quit.
            events.pump();
            _exit(recorder.log == std::vector<std::string>{"quit"} && events.quitRequested() ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by the signal itself is not WIFEXITED and fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << number << ", status " << status;
    }
}

TEST_F(EventsTest, EscapeIsBackAndF1IsMenuWithoutRepeats)
{
    events.startTextInput();  // the keys work while typing too
    // This pump takes the keyboard notices out of the way, so the log holds only the keys.
    events.pump();
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, 1);
    key(SDLK_F1);
    key(SDLK_F1, 1);
    key(SDLK_F2);
    // Repeats of Escape and F1 and the unmapped F2 give no calls.
    EXPECT_EQ(pumped(), (Log{"back", "menu"}));
}

TEST_F(EventsTest, WithoutHandlerEventsAreTakenAndStateStillFollows)
{
    events.setHandler(nullptr);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    window(SDL_WINDOWEVENT_CLOSE);
    // pump() returns the number of events it took, here the finger and the close, and still tracks
    // the touch and the quit request.
    EXPECT_EQ(events.pump(), 2);
    EXPECT_EQ(events.liveTouchCount(), 1u);
    EXPECT_TRUE(events.quitRequested());
}

} // namespace
