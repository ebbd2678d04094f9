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
        bool resizable = true;
        bool hidden = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and its context and makes the context current.
    // On failure returns false and error() says why.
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

    const std::string& error() const { return m_error; }
    SDL_Window* sdlWindow() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_error;
};

} // namespace host
