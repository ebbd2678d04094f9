/*
 * Delays a call by whole frames, posting it again once per frame until one frame is left; zero
 * frames acts as one.
 */
#include "MainQueue.h"

#include <memory>

#include "Helper/DeferredCalls.h"

void postOnMainQueue(unsigned int frames, std::function<void()> call)
{
    if (frames <= 1) {
        DeferredCalls::sharedDeferredCalls()->post(std::move(call));
        return;
    }
    auto pending = std::make_shared<std::function<void()>>(std::move(call));
    DeferredCalls::sharedDeferredCalls()->post([frames, pending] { postOnMainQueue(frames - 1, std::move(*pending)); });
}
