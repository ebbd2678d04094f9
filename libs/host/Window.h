#pragma once

#include <string>

struct SDL_Window;

namespace host {

// A window with an OpenGL ES 2.0 context: RGBA8 colour, 24-bit depth, 8-bit
// stencil, no multisampling. With SDL_VIDEODRIVER=offscreen the same code gives
// a headless context on Mesa. One window exists per process.
class Window {
public:
    struct Options {
        std::string title = "orvandel";
        int width = 640;   // portrait, in pixels
        int height = 960;
        // The size above is a design size, scaled to the largest window of its shape that
        // the display's usable area holds.
        bool fitToDisplay = false;
        bool resizable = true;
        bool hidden = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and its context and makes the context current. On failure
    // returns false and error() says why, in a line of its own ("no display: ...", "no
    // window: ...", "no GL context: ..."). Without a display the offscreen and dummy drivers
    // are used only when SDL_VIDEODRIVER names them. An X display that does not answer a new
    // connection within seconds fails it too, where SDL would wait for ever.
    bool create(const Options& options);
    void destroy();

    bool isOpen() const { return m_window != nullptr; }
    bool makeCurrent();
    // Presents the back buffer.
    void swap();
    // Size of the drawable surface in pixels.
    void drawableSize(int& width, int& height) const;
    void setTitle(const std::string& title);
    // Asks for a new size in window units; the change arrives as a resize event.
    void setSize(int width, int height);
    // Takes the window off the screen; its context stays usable.
    void hide();

    // The largest size of the design's shape (aspect kept, any scale) within the area;
    // at least one pixel a side.
    static void fitSize(int designWidth, int designHeight, int areaWidth, int areaHeight, int& width, int& height);

    const std::string& error() const { return m_error; }
    SDL_Window* sdlWindow() const { return m_window; }

private:
    bool attemptWithFallback(const Options& options);
    bool attempt(const Options& options);
    // Keeps what failed ("no window") and why, undoes what was made, and answers false.
    bool fail(const char* what, const std::string& reason);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_error;
    std::string m_reason;  // m_error without what failed
    bool m_glLoaded = false;  // a load of the GL library of the window's own
    bool m_xOpened = false;  // the X display answered a connection of the program's own
};

} // namespace host
