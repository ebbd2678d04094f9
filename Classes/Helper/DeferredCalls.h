#pragma once

#include <functional>
#include <vector>

#include "cocoa/CCObject.h"

// Calls run on the next scheduler tick, in the order posted, on the main thread. For
// answers that must not arrive inside the call that asked for them (a task must not
// finish before its starter has returned it). A call checks for itself that what it
// touches is still there.
class DeferredCalls : public cc::CCObject {
public:
    static DeferredCalls* sharedDeferredCalls();
    // Drops the pending calls and the instance.
    static void purgeSharedDeferredCalls();

    void post(std::function<void()> call);

    // The per-frame step: runs the calls posted before it began; calls they post wait
    // for the next tick.
    void update(float delta) override;

private:
    DeferredCalls();

    std::vector<std::function<void()>> m_calls;
};
