#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace host {

class Window;

// One finger. Ids are small integers of our own, unique among the fingers that
// are down (the mouse counts as one finger); positions are window pixels with
// the origin at the top left, y growing downwards.
struct Touch {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A rectangle in window pixels, origin top left, y down.
struct Frame {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class KeyboardNotice { WillShow, DidShow, WillHide, DidHide };

enum class AppEvent {
    ResignActive,     // focus lost
    BecomeActive,     // focus gained
    EnterBackground,  // minimised
    EnterForeground,  // restored
    Quit,             // window closed, Ctrl-C or SIGTERM
};

enum class Key { Back, Menu };

// Receives what the pump hands out. Every operation does nothing by default.
class EventHandler {
public:
    virtual ~EventHandler() = default;
    virtual void touches(TouchPhase, const std::vector<Touch>&) {}
    // Committed text, UTF-8. Return arrives as "\n".
    virtual void insertText(const std::string&) {}
    // Text being composed by an input method; empty when the composition ends.
    virtual void markedText(const std::string&) {}
    virtual void deleteBackward() {}
    virtual void keyboard(KeyboardNotice, const Frame& /*begin*/, const Frame& /*end*/, float /*duration*/) {}
    virtual void app(AppEvent) {}
    // The drawable surface changed size (pixels).
    virtual void resized(int, int) {}
    virtual void key(Key) {}
};

// Turns SDL events into touches, text, keyboard notices, life-cycle events and
// keys. Text input is off until startTextInput; the desktop has no on-screen
// keyboard, so starting and stopping text input announce one whose frame comes
// from a setting.
class Events {
public:
    static constexpr float kKeyboardDuration = 0.25f;

    Events();
    ~Events();
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    // The instance the program runs on.
    static Events& shared();

    // The window whose size converts finger positions and sizes the keyboard; when
    // none is set, the window named by each event (or the current GL window) is used.
    void setWindow(Window* window) { m_window = window; }
    void setHandler(EventHandler* handler) { m_handler = handler; }
    EventHandler* handler() const { return m_handler; }

    // Takes every queued SDL event and hands out what it means, after any keyboard
    // notices queued since the last pump, then a quit signal's quit (QuitSignals). Returns
    // the number of SDL events taken.
    int pump();
    // Translates one SDL event (pump's step; tests may feed events directly).
    void handle(const SDL_Event& event);

    void startTextInput();
    void stopTextInput();
    bool isTextInputActive() const { return m_textInput; }

    // Keyboard height in pixels; 0 (the default) means 45% of the surface height.
    void setKeyboardHeight(int pixels) { m_keyboardHeight = pixels < 0 ? 0 : pixels; }
    // The keyboard's frame while it is shown.
    Frame keyboardFrame() const;

    bool quitRequested() const { return m_quit; }
    bool isActive() const { return m_active; }
    bool isInBackground() const { return m_background; }

    // Fingers down at the moment.
    size_t liveTouchCount() const { return m_fingers.size() + (m_mouseDown ? 1 : 0); }
    // Forgets fingers, text input, notices and life-cycle state (tests).
    void reset();

private:
    struct Notice {
        KeyboardNotice kind;
        Frame begin;
        Frame end;
    };

    int takeId();
    void releaseId(int id);
    void surfaceSize(uint32_t windowId, int& width, int& height) const;
    void windowSize(uint32_t windowId, int& width, int& height) const;
    void emitTouch(TouchPhase phase, const Touch& touch);
    void cancelAllTouches();
    void quit();
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void deliverNotices();

    Window* m_window = nullptr;
    EventHandler* m_handler = nullptr;
    std::map<std::pair<int64_t, int64_t>, Touch> m_fingers;  // (device, finger) -> our touch
    std::vector<int> m_usedIds;
    bool m_mouseDown = false;
    Touch m_mouse;
    bool m_textInput = false;
    int m_keyboardHeight = 0;
    std::deque<Notice> m_notices;
    bool m_quit = false;
    bool m_active = true;
    bool m_focused = true;  // the window system's keyboard focus, as last reported
    bool m_background = false;
};

} // namespace host
