#pragma once

#include <atomic>
#include <memory>

namespace host {
class FrameDriver;
}

namespace cc {

// Owns the display's frame driver and runs the director's main loop on each of its
// calls. Every change of the interval replaces the driver, so at most one is live.
class CCDirectorCaller {
public:
    // Made on the first call.
    static CCDirectorCaller* sharedDirectorCaller();
    // Stops the driver and forgets the instance.
    static void destroy();

    // A new driver at the current interval, in place of the old one; its first call
    // comes at the next turn of the run loop.
    void startMainLoop();
    // Refreshes per frame = the integer part of 60 x seconds; then a new driver.
    void setAnimationInterval(double seconds);
    // One frame: the surface's context becomes current, then the director's main loop.
    void doCaller();

    // Display refreshes per frame.
    int getInterval() const { return m_interval.load(); }
    // The current driver, or null.
    host::FrameDriver* getDisplayLink() const { return m_displayLink.get(); }

private:
    CCDirectorCaller();
    ~CCDirectorCaller();
    CCDirectorCaller(const CCDirectorCaller&) = delete;
    CCDirectorCaller& operator=(const CCDirectorCaller&) = delete;

    void replaceDisplayLink(bool firstAtOnce);

    std::unique_ptr<host::FrameDriver> m_displayLink;
    std::atomic<int> m_interval;
};

} // namespace cc
