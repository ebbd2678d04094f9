#pragma once

#include "platform/linux/CCApplication.h"

// The game's application: its start-up configures the director, resources, sound, the
// distribution channel and the session cookie file, sets up social sign-in and the
// shared layout classes, and hands over to the flow controller, which shows the splash.
// Going to the background and coming back only tell the flow controller.
class AppDelegate : public cc::CCApplication {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
