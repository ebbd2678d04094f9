/*
 * Shared fixture for GL view tests. It connects the test window to host::Events, routes those
 * events into the shared EAGLView surface, and installs the shared CCEGLView in the director at a
 * 640 x 960 design size. Tests push synthetic SDL events with the static helpers, then pump
 * host::Events to deliver them through the surface to the director's touch dispatcher, where a
 * TouchRecorder can log them. TearDown undoes what tests may have changed, in a fixed order:
 * fingers still down, the touch delegate, the IME keyboard, the window size and the event handler.
 */
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTest.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"
#include "host/Events.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace glviewtest {

// The process's application: the director's animation restarts its frame driver.
class TestApplication : public cc::CCApplication {
public:
    // Launch reports success and the background and foreground hooks do nothing.
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Writes what reaches it as "<phase> <slot>" and keeps each GL location; claims every
// touch.
class TouchRecorder : public cc::CCObject, public cc::CCTargetedTouchDelegate {
public:
    // One entry per callback in the order received, such as "moved 2".
    std::vector<std::string> log;
    std::vector<cc::CCPoint> locations;

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent*) override
    {
        record("began", touch);
        // Returning true claims the touch, so its later phases come to this delegate.
        return true;
    }
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent*) override { record("moved", touch); }
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent*) override { record("ended", touch); }
    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent*) override { record("cancelled", touch); }

private:
    void record(const char* phase, cc::CCTouch* touch)
    {
        log.push_back(std::string(phase) + " " + std::to_string(touch->getID()));
        locations.push_back(touch->getLocation());
    }
};

// The shared surface over the test window, fed by the host events, with the shared
// GL view installed in the director at 640 x 960, show all, 2D.
class GLViewTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Created on the first SetUp and never deleted, so every test in the process shares it.
        static TestApplication* application = new TestApplication();  // one per process, kept to the end
        (void)application;
        surface = cc::EAGLView::sharedEGLView();
        // The surface outlives each test; it is created over the test window only when no shared
        // one exists.
        if (!surface)
            surface = cc::EAGLView::create(&testsupport::glWindow());
        ASSERT_NE(surface, nullptr);

        // Clears the event state before attaching the window and making the surface the handler.
        events().reset();
        events().setWindow(&testsupport::glWindow());
        events().setHandler(surface);
        director = cc::CCDirector::sharedDirector();
        view = cc::CCEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        resizeWindow(640, 960);
        view->setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
        director->setProjection(cc::kCCDirectorProjection2D);
    }

    void TearDown() override
    {
        // Losing the focus cancels every finger still down, which frees the slots.
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        events().pump();
        // Only tests that called recordTouches have a recorder to remove.
        if (recorder)
            director->getTouchDispatcher()->removeDelegate(recorder.get());
        // The keyboard is closed and its events pumped before the keyboard height is reset to 0.
        view->setIMEKeyboardState(false);
        events().pump();
        events().setKeyboardHeight(0);
        // Restores the size a test may have changed; the call does nothing when the window is
        // already 640 x 960.
        resizeWindow(640, 960);
        events().setHandler(nullptr);
        cc::CCPoolManager::sharedPoolManager()->pop();
    }

    static host::Events& events() { return host::Events::shared(); }

    // A delegate that claims every touch, asked before anything else.
    TouchRecorder& recordTouches()
    {
        // Held in recorder so that TearDown can remove it from the dispatcher.
        recorder = cc::CCRefPtr<TouchRecorder>::adopt(new TouchRecorder());
        // true lets it swallow the touches it claims, so they do not reach other delegates.
        director->getTouchDispatcher()->addTargetedDelegate(recorder.get(), -1000, true);
        return *recorder;
    }

    // The window takes the size and its resize event is pumped.
    void resizeWindow(int width, int height)
    {
        int w = 0;
        int h = 0;
        testsupport::glWindow().drawableSize(w, h);
        if (w != width || h != height) {
            testsupport::glWindow().setSize(width, height);
            events().pump();
        }
    }

    static Uint32 windowId() { return SDL_GetWindowID(testsupport::glWindow().sdlWindow()); }

    // A failed ASSERT here returns only from this helper; the calling test goes on.
    static void push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static void pushMouse(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = windowId();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = windowId();
            event.button.button = SDL_BUTTON_LEFT;
            // Down events are sent as pressed and up events as released.
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }

    // A finger at a position in surface pixels.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        int width = 0;
        int height = 0;
        testsupport::glWindow().drawableSize(width, height);
        SDL_Event event{};
        event.type = type;
        // Every finger uses touch device 1 and is told apart only by fingerId.
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        // SDL finger positions are fractions of the window, so pixels are divided by the drawable
        // size: x = 320 on a 640-wide surface gives 0.5.
        event.tfinger.x = x / width;
        event.tfinger.y = y / height;
        event.tfinger.pressure = 1.0f;
        event.tfinger.windowID = windowId();
        push(event);
    }

    static void pushText(Uint32 type, const char* text)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            event.text.windowID = windowId();
            // SDL_strlcpy truncates to the event's fixed text buffer and keeps it NUL-terminated.
            SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        } else {
            event.edit.windowID = windowId();
            SDL_strlcpy(event.edit.text, text, sizeof(event.edit.text));
        }
        push(event);
    }

    static void pushKey(SDL_Keycode key)
    {
        SDL_Event event{};
        // Only a key-down is sent; no key-up follows.
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        push(event);
    }

    static void pushWindowEvent(Uint8 kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = windowId();
        push(event);
    }

    cc::EAGLView* surface = nullptr;
    cc::CCDirector* director = nullptr;
    cc::CCEGLView* view = nullptr;
    cc::CCRefPtr<TouchRecorder> recorder;
};

} // namespace glviewtest
