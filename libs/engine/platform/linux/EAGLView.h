#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "host/Events.h"

namespace host {
class Window;
}

namespace cc {

class CCES2Renderer;

// Colour formats of the surface, by name.
extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

// Something shown over the GL surface, such as the edit box's platform text field.
class EAGLSubview {
public:
    virtual ~EAGLSubview() {}
    // True for the edit box's platform text field.
    virtual bool isCustomTextField() const = 0;
    virtual bool isFirstResponder() const = 0;
    virtual void resignFirstResponder() = 0;
};

// The one view that carries the GL surface: the host window's OpenGL ES 2.0 context.
// It presents frames, lays the surface out again (and draws at once) when the window
// changes size, hands touches to the GL view's slots, types into the text input
// dispatch while it holds the keyboard, and passes the keyboard's notices on in
// design units. Host events reach it as a host::EventHandler.
class EAGLView : public host::EventHandler {
public:
    // Makes the shared view over the window's context: null, with the reason logged,
    // when the context is not OpenGL ES 2.0 or cannot be made current. The window is
    // not owned and outlives the view.
    static EAGLView* create(host::Window* window, const char* pixelFormat = kEAGLColorFormatRGBA8,
                            GLenum depthFormat = GL_DEPTH24_STENCIL8_OES, bool preserveBackbuffer = false,
                            bool multiSampling = false, unsigned int numberOfSamples = 0);
    // The view made last, or null.
    static EAGLView* sharedEGLView();
    ~EAGLView() override;

    // GL_RGB565 for "EAGLColorFormat565", GL_RGBA8_OES for anything else.
    static GLenum convertPixelFormat(const char* pixelFormat);

    // The surface size in pixels now.
    int getWidth() const;
    int getHeight() const;
    // The surface size in pixels at the last layout.
    const CCSize& surfaceSize() const { return m_obSize; }
    const std::string& pixelFormat() const { return m_pixelFormat; }
    GLenum depthFormat() const { return m_depthFormat; }
    bool multiSampling() const { return m_bMultiSampling; }
    // The window whose GL context the view draws with.
    host::Window* context() const { return m_pContext; }

    // Presents the finished frame.
    void swapBuffers();
    // The surface follows the window's size, the GL view's frame follows the surface,
    // and one frame is drawn at once (the frame's pool is not drained).
    void layoutSubviews();
    void setNeedsLayout() { layoutSubviews(); }
    // Takes the surface off the screen.
    void removeFromSuperview();

    // Keyboard ownership. Only a first responder receives typed text; the view may
    // become one only while no platform text field holds the keyboard.
    bool canBecomeFirstResponder();
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_bFirstResponder; }

    // Composed text that is not yet committed; nothing of it reaches the engine.
    void setMarkedText(const std::string& text);
    // Commits the composed text.
    void unmarkText();
    bool hasMarkedText() const { return m_bHasMarkedText; }
    // The text being composed, shown by the focused text field until it is committed.
    const std::string& markedText() const { return m_markedText; }

    bool isKeyboardShown() const { return m_bKeyboardShown; }
    // Where the text system is told the caret is; zero while the keyboard is hidden.
    const CCRect& caretRect() const { return m_obCaretRect; }
    // Sends the last keyboard will-show notice again, for a newly focused edit box.
    void doAnimationWhenAnotherEditBeClicked();
    // Slides the view over the time to its normal place moved up by the distance in
    // points (a negative distance is the normal place).
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Moves a sliding view to where the clock says it is now; the frame driver calls it
    // before each frame.
    void stepViewAnimation();
    // A tap while the keyboard is up: the focused platform text field gives it up, and the
    // tap still reaches what it lands on, so one tap on a button ends the typing and presses it.
    void handleTouchesAfterKeyboardShow();

    // Views shown over the surface; not owned.
    void addSubview(EAGLSubview* subview);
    void removeSubview(EAGLSubview* subview);

    // host::EventHandler
    void touches(host::TouchPhase phase, const std::vector<host::Touch>& list) override;
    void insertText(const std::string& text) override;
    void markedText(const std::string& text) override { setMarkedText(text); }
    void deleteBackward() override;
    void keyboard(host::KeyboardNotice notice, const host::Frame& begin, const host::Frame& end,
                  float duration) override;
    void resized(int width, int height) override;

private:
    EAGLView() = default;
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    bool init(host::Window* window, const char* pixelFormat, GLenum depthFormat, bool preserveBackbuffer,
              bool multiSampling, unsigned int numberOfSamples);
    bool setupSurface();
    void deliverTouches(host::TouchPhase phase, const std::vector<host::Touch>& list);

    struct KeyboardNotice {
        host::Frame begin;
        host::Frame end;
        float duration = 0.0f;
    };

    host::Window* m_pContext = nullptr;
    std::unique_ptr<CCES2Renderer> m_pRenderer;
    std::string m_pixelFormat;
    GLenum m_depthFormat = 0;
    bool m_bMultiSampling = false;
    unsigned int m_requestedSamples = 0;
    CCSize m_obSize;

    bool m_bIsUseUITextField = true;
    bool m_bFirstResponder = false;
    bool m_bHasMarkedText = false;
    std::string m_markedText;
    CCRect m_obCaretRect;
    bool m_bKeyboardShown = false;
    bool m_bHasKeyboardShowNotice = false;
    KeyboardNotice m_keyboardShowNotice;
    // The slide of the view, in surface pixels up, from `from` at the start to `to`.
    struct ViewSlide {
        float from = 0.0f;
        float to = 0.0f;
        int64_t startMicros = 0;
        int64_t durationMicros = 0;
        bool running = false;
    };
    ViewSlide m_slide;
    std::vector<EAGLSubview*> m_subviews;
    // Fingers that went down while the keyboard was up: they closed it and go on to the
    // engine whole, though the keyboard's hiding is told only at the next pump.
    std::set<int> m_touchesPastKeyboard;
};

} // namespace cc
