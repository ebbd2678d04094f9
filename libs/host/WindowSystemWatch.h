#pragma once

#include <string>

struct SDL_Window;

namespace host {

// Watches the game's X window for its end from outside, from the first request that makes it
// until it is destroyed: the window destroyed by another client (with no window manager to
// ask it to close first), or its connection closed (the client killed with xkill, the X
// server gone). Either is the window's loss, told at once to the loss handler, from inside
// whichever X call, error or event met it: SDL and the GL driver cannot go on safely once
// their window or connection is gone (they read what a failed request left unset), so the
// handler ends the process there and then. Nothing is watched on other video drivers.
class WindowSystemWatch {
public:
    // Called once, at the loss, with what it was ("destroyed by another client", "its
    // connection was closed by the X server"). It must not return: it ends the process
    // without its teardown (_exit), which could run under the GL driver's threads or wait on
    // the connection. Without one, the loss is logged as the program's close and the process
    // ends with status 0.
    using LossHandler = void (*)(const char* reason);
    static void setLossHandler(LossHandler handler);
    // Before the window is made (before SDL opens its connection): Xlib's error and I/O error
    // handlers, process-wide, so an error from the window's first request already counts; and
    // SIGPIPE ignored, unless the program handles it, so a closed connection is met as the loss.
    // Until finishMaking(), an X error that is not the loss is kept for refusal() to tell,
    // where Xlib's own handler would end the process with its text.
    static void prepare();
    // Starts watching the window SDL made, before its GL context is made.
    static void watch(SDL_Window* window);
    // The first X error met since prepare() that was not the loss, as a line ("the X server
    // refused X_GLXCreateContext (GLX): BadValue (...)"); empty when none was.
    static std::string refusal();
    // Waits for the X server's answers to the requests made so far for the watched window,
    // then leaves later errors to Xlib's handler; returns refusal(). Called once the window is
    // made, or once the making has failed and what it made is undone.
    static std::string finishMaking();
    // The watched window's screen (the display's default, where SDL makes it), that screen's
    // depth and the first screen's, as the connection was told them as it opened: nothing is
    // asked of the X server. False when no X window is watched.
    static bool screenDepths(int& screen, int& depth, int& firstDepth);
    // Stops watching: the window was destroyed on our side.
    static void unwatch();
    // Puts the watched window on the screen and waits for the X server's word that it is
    // there (keyboard focus can only be given then), or for a quit (Ctrl-C, SIGTERM), which
    // stays for the frame loop. A window manager may never show it. False when no X window is
    // watched: the caller shows the window itself.
    static bool show();
    // Takes the watched window off the screen without waiting for the X server's word, as
    // nothing may wait on a connection that can break under the wait. False when no X window
    // is watched: the caller hides the window itself.
    static bool withdraw();

private:
    // Lets go of the watched window's hooks.
    static void release();
};

} // namespace host
