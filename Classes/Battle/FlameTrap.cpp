/*
 * Builds flame-trap sprites from a cached frame name or a given frame, returning autoreleased
 * traps or null on failure, and ages each trap by the frame time until its lifetime has run and it
 * marks itself invalid.
 */
#include "Battle/FlameTrap.h"

#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cc;

FlameTrap* FlameTrap::createWithSpriteFrameName(const char* frameName)
{
    return createWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName));
}

FlameTrap* FlameTrap::createWithSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame)
        return nullptr;
    FlameTrap* trap = new FlameTrap();
    if (!trap->initWithSpriteFrame(frame)) {
        delete trap;
        return nullptr;
    }
    trap->autorelease();
    return trap;
}

void FlameTrap::update(float dt)
{
    m_Elapsed += dt;
    if (m_Elapsed >= m_LifeTime)
        m_Invalid = true;
}
