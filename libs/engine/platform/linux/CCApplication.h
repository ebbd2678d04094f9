#pragma once

#include "platform/CCApplicationProtocol.h"

namespace cc {

// The one application object. The game derives its application class from it and
// makes exactly one instance, which run() then starts.
class CCApplication : public CCApplicationProtocol {
public:
    // Becomes the one application; a second one stops the program.
    CCApplication();
    ~CCApplication() override;

    // The one application; asking before there is one stops the program.
    static CCApplication* sharedApplication();

    // The game's start-up, then the frames. Returns 0 even when the start-up failed;
    // the program then has no frames.
    int run();

    void setAnimationInterval(double interval) override;
    // From the preferred language of the desktop session.
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;

protected:
    static CCApplication* sm_pSharedApplication;

private:
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;
};

} // namespace cc
