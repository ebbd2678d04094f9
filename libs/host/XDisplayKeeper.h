#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace host {

// A connection of the program's own to an X display, opened with a time limit and kept until
// closed. Opened before SDL's own, it tells a display that takes the connection and never
// answers (a stopped X server, a forwarded display whose far end hangs), where SDL would wait
// for ever; kept while the window is made, it keeps an X server that starts afresh when its
// last client leaves from doing so between one attempt and the next. Nothing is asked of the
// X server on it, and it has no part in Xlib's process-wide handlers.
class XDisplayKeeper {
public:
    enum class Outcome { Opened, Refused, Silent };

    XDisplayKeeper() = default;
    ~XDisplayKeeper() { close(); }
    XDisplayKeeper(const XDisplayKeeper&) = delete;
    XDisplayKeeper& operator=(const XDisplayKeeper&) = delete;

    // Connects to the display (as DISPLAY names it) and waits for its answer within the limit.
    // A connection still unanswered then is left to the thread that waits on it, for the
    // process's end.
    Outcome open(const std::string& display, std::chrono::milliseconds limit);
    void close();

private:
    struct Attempt;
    std::shared_ptr<Attempt> m_attempt;
};

} // namespace host
