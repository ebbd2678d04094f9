#pragma once

union SDL_Event;
struct SDL_Window;

namespace host {

// Watches the X connection of the game's window for its end from outside: the window
// destroyed by another client (with no window manager to ask it to close first), or the
// connection closed by the X server (a client killed with xkill). Either counts as the
// window closed, and the X errors that follow it are taken instead of ending the process,
// so the program ends as a closed window does. Nothing is watched on other video drivers.
class WindowSystemWatch {
public:
    // Starts watching the window (the one window; a later call watches the later one).
    static void watch(SDL_Window* window);
    // Stops watching: the window is going away on our side.
    static void unwatch();
    // A window-system event SDL passed on (the destroyed window's notice).
    static void noteEvent(const SDL_Event& event);
    // Puts the watched window on the screen; waits for the X server's word that it is there
    // (keyboard focus can only be given then) only until the window or its connection is
    // lost, and takes no event from SDL's queue. False when no X window is watched: the
    // caller shows the window itself.
    static bool show();
    // Takes the watched window off the screen without waiting for the X server's word,
    // as nothing may wait on a connection that can break under the wait; nothing once it
    // is lost. False when no X window is watched: the caller hides the window itself.
    static bool withdraw();
    // Whether the watched window was destroyed or lost its connection; what it was.
    static bool windowLost();
    static const char* lossReason();
    // Logs the loss as the program's close: "window: REASON; quitting".
    static void logLoss();
    // Once the window is lost, ends the process at once, as a close (status 0): the GL driver's
    // threads may still be at work for the window, and the process's teardown (destructors,
    // atexit handlers, the libraries' own finalisers) could free what they use under them.
    // The standard settings are written and the standard streams flushed, as the exit
    // would; whatever else must outlast the process is the caller's to write first.
    // Returns when the window was not lost.
    static void endProcessIfLost();
};

} // namespace host
