/*
 * Turns SDL events into calls on one EventHandler. pump first delivers the keyboard notices queued
 * by startTextInput or stopTextInput, then drains SDL's queue through handle, then checks the quit
 * signals. The left mouse button and each finger become touches with small reusable ids that
 * m_usedIds tracks. Focus and minimise events drive the m_active, m_focused and m_background
 * flags, so life-cycle events go out once per change. Sizes come from the set window or from the
 * event's window, scaled from window units to drawable pixels.
 */
#include "host/Events.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "host/Log.h"
#include "host/QuitSignals.h"
#include "host/Window.h"

namespace host {

namespace {
constexpr float kKeyboardShare = 0.45f;  // of the surface height, when no height is set
}

Events::Events() = default;
Events::~Events() = default;

Events& Events::shared()
{
    static Events* events = new Events;  // lives until exit, like the SDL queue it reads
    return *events;
}

// SDL text input is stopped only when this object had started it; the handler and window stay set.
void Events::reset()
{
    m_fingers.clear();
    m_usedIds.clear();
    m_mouseDown = false;
    m_mouse = Touch{};
    if (m_textInput)
        SDL_StopTextInput();
    m_textInput = false;
    m_notices.clear();
    m_quit = false;
    m_active = true;
    m_focused = true;
    m_background = false;
}

int Events::pump()
{
    // Desktop SDL starts text input with the video subsystem; ours stays off until asked.
    if (!m_textInput && SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive())
        SDL_StopTextInput();
    // Notices queued since the last pump go out before this pump's events, so a handler hears of
    // the keyboard before the next touches or text.
    deliverNotices();
    int taken = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ++taken;
        handle(event);
    }
    // Ctrl-C and SIGTERM are the program's own, not SDL's: the quit SDL would queue for them.
    if (QuitSignals::requested())
        quit();
    return taken;
}

void Events::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // Only the left button of a real mouse counts, and only one press at a time; SDL's mouse
        // copies of touches are left to the finger case.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || m_mouseDown)
            break;
        int sw, sh, ww, wh;
        surfaceSize(event.button.windowID, sw, sh);
        windowSize(event.button.windowID, ww, wh);
        m_mouseDown = true;
        m_mouse.id = takeId();
        // Window coordinates are scaled to drawable pixels: a 400-wide window over an 800-wide
        // surface maps x=100 to 200. With no window width, the raw value stands.
        m_mouse.x = ww > 0 ? event.button.x * static_cast<float>(sw) / ww : event.button.x;
        m_mouse.y = wh > 0 ? event.button.y * static_cast<float>(sh) / wh : event.button.y;
        emitTouch(TouchPhase::Began, m_mouse);
        break;
    }
    case SDL_MOUSEMOTION: {
        // Motion counts only while the left button is held, so hovering sends nothing.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
            break;
        int sw, sh, ww, wh;
        surfaceSize(event.motion.windowID, sw, sh);
        windowSize(event.motion.windowID, ww, wh);
        m_mouse.x = ww > 0 ? event.motion.x * static_cast<float>(sw) / ww : event.motion.x;
        m_mouse.y = wh > 0 ? event.motion.y * static_cast<float>(sh) / wh : event.motion.y;
        emitTouch(TouchPhase::Moved, m_mouse);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
            break;
        int sw, sh, ww, wh;
        surfaceSize(event.button.windowID, sw, sh);
        windowSize(event.button.windowID, ww, wh);
        m_mouse.x = ww > 0 ? event.button.x * static_cast<float>(sw) / ww : event.button.x;
        m_mouse.y = wh > 0 ? event.button.y * static_cast<float>(sh) / wh : event.button.y;
        m_mouseDown = false;
        Touch ended = m_mouse;
        // The id is freed before Ended goes out, so the next press may get the same number.
        releaseId(ended.id);
        emitTouch(TouchPhase::Ended, ended);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        if (f.touchId == SDL_MOUSE_TOUCHID)  // SDL's copy of a mouse event: the mouse is handled above
            break;
        // Fingers are keyed by touch device and finger id, so the same finger id on two devices
        // stays apart.
        auto key = std::make_pair(static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId));
        auto found = m_fingers.find(key);
        int sw, sh;
        surfaceSize(f.windowID, sw, sh);
        // SDL gives finger positions as fractions of the window; multiplied by the surface size
        // they become pixels, so 0.5 on a 1080-high surface is 540.
        float x = f.x * sw;
        float y = f.y * sh;
        if (event.type == SDL_FINGERDOWN) {
            // A second down for a finger already tracked is dropped, keeping one id per finger.
            if (found != m_fingers.end())
                break;
            Touch touch;
            touch.id = takeId();
            touch.x = x;
            touch.y = y;
            m_fingers.emplace(key, touch);
            emitTouch(TouchPhase::Began, touch);
        } else if (found != m_fingers.end()) {
            found->second.x = x;
            found->second.y = y;
            Touch touch = found->second;
            if (event.type == SDL_FINGERUP) {
                m_fingers.erase(found);
                releaseId(touch.id);
                emitTouch(TouchPhase::Ended, touch);
            } else {
                emitTouch(TouchPhase::Moved, touch);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        // Committed text reaches the handler only while text input is on, and empty commits are
        // dropped.
        if (m_textInput && event.text.text[0] != '\0' && m_handler)
            m_handler->insertText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        if (m_textInput && m_handler)
            m_handler->markedText(event.edit.text);
        break;
    case SDL_KEYDOWN:
        handleKey(event);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_QUIT:
        quit();
        break;
    default:
        break;
    }
}

void Events::quit()
{
    if (!m_quit) {
        m_quit = true;
        if (m_handler)
            m_handler->app(AppEvent::Quit);
    }
}

void Events::handleKey(const SDL_Event& event)
{
    SDL_Keycode sym = event.key.keysym.sym;
    // Escape and Back become Key::Back, and F1 and Menu become Key::Menu, each without auto-repeat
    // and whether or not text input is on.
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        if (!event.key.repeat && m_handler)
            m_handler->key(Key::Back);
    } else if (sym == SDLK_F1 || sym == SDLK_MENU) {
        if (!event.key.repeat && m_handler)
            m_handler->key(Key::Menu);
    } else if (!m_textInput || !m_handler) {
        return;
    } else if (sym == SDLK_BACKSPACE) {
        m_handler->deleteBackward();
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        m_handler->insertText("\n");
    }
}

void Events::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focused = false;
        // Resigns only once: a focus loss after minimising finds the application already resigned.
        if (m_active) {
            // A touch cannot outlive the focus: nobody would report its end.
            cancelAllTouches();
            m_active = false;
            if (m_handler)
                m_handler->app(AppEvent::ResignActive);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focused = true;
        if (!m_active) {
            m_active = true;
            if (m_handler)
                m_handler->app(AppEvent::BecomeActive);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!m_background) {
            // The application resigns before it goes to the background, whatever
            // order the window system reports the two in.
            if (m_active) {
                cancelAllTouches();
                m_active = false;
                if (m_handler)
                    m_handler->app(AppEvent::ResignActive);
            }
            m_background = true;
            if (m_handler)
                m_handler->app(AppEvent::EnterBackground);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (m_background) {
            m_background = false;
            if (m_handler)
                m_handler->app(AppEvent::EnterForeground);
            // A window that kept the focus while minimised hears of no focus change
            // on its return, yet it is active again.
            if (m_focused && !m_active) {
                m_active = true;
                if (m_handler)
                    m_handler->app(AppEvent::BecomeActive);
            }
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event carries the window size; the surface may be denser.
        int sw, sh, ww, wh;
        surfaceSize(event.window.windowID, sw, sh);
        windowSize(event.window.windowID, ww, wh);
        // data1 and data2 are in window units and are scaled by the drawable-to-window ratio: a
        // 640x480 window over a 1280x960 drawable reports 1280x960. Without both sizes, the
        // event's values pass unchanged.
        int width = event.window.data1;
        int height = event.window.data2;
        if (ww > 0 && wh > 0 && sw > 0 && sh > 0) {
            width = static_cast<int>(std::lround(static_cast<double>(width) * sw / ww));
            height = static_cast<int>(std::lround(static_cast<double>(height) * sh / wh));
        }
        if (m_handler)
            m_handler->resized(width, height);
        break;
    }
    default:
        break;
    }
}

void Events::startTextInput()
{
    if (m_textInput)
        return;
    m_textInput = true;
    SDL_StartTextInput();
    // Both the Will and Did notices are queued at once and go out on the next pump; the keyboard
    // moves from just below its frame (y plus height) up to the frame.
    Frame shown = keyboardFrame();
    Frame hidden = shown;
    hidden.y += hidden.height;
    m_notices.push_back({KeyboardNotice::WillShow, hidden, shown});
    m_notices.push_back({KeyboardNotice::DidShow, hidden, shown});
}

void Events::stopTextInput()
{
    if (!m_textInput)
        return;
    m_textInput = false;
    SDL_StopTextInput();
    // The reverse of startTextInput: the keyboard moves from its frame down by its own height.
    Frame shown = keyboardFrame();
    Frame hidden = shown;
    hidden.y += hidden.height;
    m_notices.push_back({KeyboardNotice::WillHide, shown, hidden});
    m_notices.push_back({KeyboardNotice::DidHide, shown, hidden});
}

Frame Events::keyboardFrame() const
{
    int width, height;
    surfaceSize(0, width, height);
    // A set height is capped at the surface height; otherwise 45% is used, rounded. A surface 1000
    // high gives a 450-pixel keyboard at y 550.
    int keyboard = m_keyboardHeight > 0 ? std::min(m_keyboardHeight, height)
                                        : static_cast<int>(std::lround(height * kKeyboardShare));
    Frame frame;
    frame.x = 0.0f;
    frame.y = static_cast<float>(height - keyboard);
    frame.width = static_cast<float>(width);
    frame.height = static_cast<float>(keyboard);
    return frame;
}

void Events::deliverNotices()
{
    // Notices queued by the handlers below wait for the next pump.
    size_t pending = m_notices.size();
    // Only the notices present on entry go out; those a handler queues during delivery wait for
    // the next pump. The empty check covers a handler that calls reset and clears the queue.
    for (size_t i = 0; i < pending && !m_notices.empty(); ++i) {
        Notice notice = m_notices.front();
        m_notices.pop_front();
        if (m_handler)
            m_handler->keyboard(notice.kind, notice.begin, notice.end, kKeyboardDuration);
    }
}

int Events::takeId()
{
    // Takes the smallest non-negative id not in use: with 0 and 2 down, the next is 1.
    int id = 0;
    while (std::find(m_usedIds.begin(), m_usedIds.end(), id) != m_usedIds.end())
        ++id;
    m_usedIds.push_back(id);
    return id;
}

void Events::releaseId(int id)
{
    // The erase-remove drops every copy of the id.
    m_usedIds.erase(std::remove(m_usedIds.begin(), m_usedIds.end(), id), m_usedIds.end());
}

void Events::emitTouch(TouchPhase phase, const Touch& touch)
{
    // Each touch is sent alone, as a one-element list.
    if (m_handler)
        m_handler->touches(phase, std::vector<Touch>{touch});
}

void Events::cancelAllTouches()
{
    // The mouse and every finger go out in a single Cancelled call, and all ids are freed; a later
    // lift of those fingers finds no entry and is ignored.
    std::vector<Touch> cancelled;
    if (m_mouseDown)
        cancelled.push_back(m_mouse);
    for (const auto& entry : m_fingers)
        cancelled.push_back(entry.second);
    m_mouseDown = false;
    m_fingers.clear();
    m_usedIds.clear();
    if (!cancelled.empty() && m_handler)
        m_handler->touches(TouchPhase::Cancelled, cancelled);
}

namespace {
SDL_Window* pickWindow(Window* preferred, uint32_t windowId)
{
    // Prefers the set window, then the window the event names, then the current GL window. When
    // none is found, the callers leave both sizes at 0.
    if (preferred && preferred->sdlWindow())
        return preferred->sdlWindow();
    if (windowId != 0) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId))
            return window;
    }
    return SDL_GL_GetCurrentWindow();
}
} // namespace

void Events::surfaceSize(uint32_t windowId, int& width, int& height) const
{
    // The drawable size in pixels, which can exceed the window size on dense displays.
    width = height = 0;
    if (SDL_Window* window = pickWindow(m_window, windowId))
        SDL_GL_GetDrawableSize(window, &width, &height);
}

void Events::windowSize(uint32_t windowId, int& width, int& height) const
{
    width = height = 0;
    if (SDL_Window* window = pickWindow(m_window, windowId))
        SDL_GetWindowSize(window, &width, &height);
}

} // namespace host
