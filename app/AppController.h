#pragma once

#include <memory>
#include <string>

#include "MeasureRun.h"
#include "Settings.h"
#include "cocoa/CCRefPtr.h"
#include "host/Events.h"
#include "host/Window.h"

namespace cc {
class EAGLView;
}

// The platform's application delegate: makes the window and the GL surface, starts
// the application, and turns the window's life into the application's: focus lost
// and gained pause and resume the director, minimised and restored send the
// application to the background and back, closing the window ends the frame loop.
// Input goes to the surface.
class AppController : public host::EventHandler {
public:
    explicit AppController(const Settings& settings);
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // False, with the reason on standard error, when there is no window or GL surface.
    bool didFinishLaunching();
    // Runs frames until the window is closed (or the frame limit is reached); the
    // program's exit status.
    int run();

    // An address the system opened in the program goes to the social sign-in client;
    // true when the client recognised it as one of its services' answers.
    bool handleOpenURL(const std::string& url);
    bool openURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation);

    // host::EventHandler
    void touches(host::TouchPhase phase, const std::vector<host::Touch>& list) override;
    void insertText(const std::string& text) override;
    void markedText(const std::string& text) override;
    void deleteBackward() override;
    void keyboard(host::KeyboardNotice notice, const host::Frame& begin, const host::Frame& end,
                  float duration) override;
    void resized(int width, int height) override;
    void app(host::AppEvent event) override;

private:
    class FrameLimit;

    Settings m_settings;
    // Lives until the process ends, with its GL context.
    host::Window* m_window;
    std::unique_ptr<cc::EAGLView> m_view;
    cc::CCRefPtr<FrameLimit> m_frameLimit;
    cc::CCRefPtr<MeasureRun> m_measureRun;
};
