#include "host/XDisplayKeeper.h"

#include <xcb/xcb.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace host {

// Shared by the caller and the thread that connects, which may outlive the caller's wait.
struct XDisplayKeeper::Attempt {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
};

namespace {

// The connection, or null where the display cannot be opened.
xcb_connection_t* opened(xcb_connection_t* connection)
{
    if (connection && xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

} // namespace

XDisplayKeeper::Outcome XDisplayKeeper::open(const std::string& display, std::chrono::milliseconds limit)
{
    close();
    // Opening one has no time limit of its own: it waits for the X server's first answer.
    auto attempt = std::make_shared<Attempt>();
    const auto connect = [attempt, display] {
        xcb_connection_t* connection = opened(xcb_connect(display.c_str(), nullptr));
        std::lock_guard<std::mutex> lock(attempt->mutex);
        if (attempt->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        attempt->connection = connection;
        attempt->done = true;
        attempt->answered.notify_all();
    };
    try {
        std::thread(connect).detach();
    } catch (const std::system_error&) {
        connect();
    }
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->answered.wait_for(lock, limit, [&] { return attempt->done; })) {
        attempt->abandoned = true;
        return Outcome::Silent;
    }
    if (!attempt->connection)
        return Outcome::Refused;
    m_attempt = attempt;
    return Outcome::Opened;
}

void XDisplayKeeper::close()
{
    if (m_attempt) {
        // Closes the socket only: no request, no wait for the X server.
        xcb_disconnect(m_attempt->connection);
        m_attempt.reset();
    }
}

} // namespace host
