#pragma once

namespace host {

// Ctrl-C (SIGINT) and SIGTERM as the player's quit, whatever the main thread waits on. The
// first one is a quit the frame loop reads as it reads a closed window (Events::pump), as
// does the wait for the window to be shown; should the process still run a grace later (its
// main thread stuck in a call to an X server that never answers, or its teardown stuck on
// one that was stopped), a thread of its own writes the settings and ends the process with
// status 0, without its teardown. A second signal ends the process at once, by that signal.
class QuitSignals {
public:
    static constexpr int kGraceMilliseconds = 2000;

    // Before anything else starts, SDL above all (which is told to leave the signals alone):
    // takes SIGINT and SIGTERM where they are at their default, so a signal the parent
    // ignores stays ignored, and starts the thread that waits for one. Once per process;
    // later calls do nothing.
    static void install();
    // How long the process may take to end after the first signal, at any time before it.
    static void setGrace(int milliseconds);
    // Whether a quit signal has come.
    static bool requested();
};

} // namespace host
