#pragma once

#include "platform/linux/CCApplication.h"

// Holds the application's place until the game's own application class arrives: it
// starts the engine the way the game does, with an empty scene.
class StandInApplication : public cc::CCApplication {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
