#include "Helper/DeferredCalls.h"

#include "CCDirector.h"
#include "CCScheduler.h"

using namespace cc;

namespace {
DeferredCalls* s_shared = nullptr;
}

DeferredCalls* DeferredCalls::sharedDeferredCalls()
{
    if (!s_shared)
        s_shared = new DeferredCalls();
    return s_shared;
}

void DeferredCalls::purgeSharedDeferredCalls()
{
    if (!s_shared)
        return;
    DeferredCalls* calls = s_shared;
    s_shared = nullptr;
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(calls);
    calls->release();
}

DeferredCalls::DeferredCalls()
{
    // A per-frame update, unlike a timer, runs on the very next tick.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, true);
}

void DeferredCalls::post(std::function<void()> call)
{
    if (!call)
        return;
    if (m_calls.empty())
        CCDirector::sharedDirector()->getScheduler()->resumeTarget(this);
    m_calls.push_back(std::move(call));
}

void DeferredCalls::update(float)
{
    std::vector<std::function<void()>> batch;
    batch.swap(m_calls);
    // Kept alive by the batch's own reference even if a call purges the instance.
    retain();
    for (std::function<void()>& call : batch)
        call();
    if (m_calls.empty() && s_shared == this)
        CCDirector::sharedDirector()->getScheduler()->pauseTarget(this);
    release();
}
