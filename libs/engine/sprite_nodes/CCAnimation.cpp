/*
 * Defines animation frames and frame animations as plain data. CCAnimation::initWithSpriteFrames
 * wraps each sprite frame in a one-unit CCAnimationFrame. initWithAnimationFrames takes ready-made
 * frames and sums their delay units. Either way, m_fTotalDelayUnits times m_fDelayPerUnit gives
 * the duration in seconds. The create functions return autoreleased objects, and both copyWithZone
 * methods fill the object the zone supplies when it has one, or else a new one.
 */
#include "sprite_nodes/CCAnimation.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace cc {

CCAnimationFrame::CCAnimationFrame() : m_fDelayUnits(0.0f) {}

CCAnimationFrame::~CCAnimationFrame() {}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo)
{
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame) { m_pSpriteFrame.reset(spriteFrame); }
void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) { m_pUserInfo.reset(userInfo); }

CCObject* CCAnimationFrame::copyWithZone(CCZone* zone)
{
    // A zone's m_pCopyObject is filled in place; otherwise the copy starts with the reference from
    // new, which the caller owns.
    CCAnimationFrame* copy = zone && zone->m_pCopyObject ? static_cast<CCAnimationFrame*>(zone->m_pCopyObject)
                                                          : new CCAnimationFrame();
    // Each copy() result carries a reference this method owns, released below once the new frame
    // holds it.
    CCSpriteFrame* spriteFrame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : NULL;
    CCDictionary* userInfo = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : NULL;
    copy->initWithSpriteFrame(spriteFrame, m_fDelayUnits, userInfo);
    if (spriteFrame)
        spriteFrame->release();
    if (userInfo)
        userInfo->release();
    return copy;
}

CCAnimation::CCAnimation()
    : m_fTotalDelayUnits(0.0f), m_fDelayPerUnit(0.0f), m_bRestoreOriginalFrame(false), m_uLoops(0)
{
}

CCAnimation::~CCAnimation() {}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    CCAnimation* animation = new CCAnimation();
    animation->initWithSpriteFrames(spriteFrames, delay);
    // The reference from new goes to the autorelease pool, so a caller keeping the animation
    // beyond the current pool must retain it.
    animation->autorelease();
    return animation;
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    CCAnimation* animation = new CCAnimation();
    animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    // Loops is 1 and every frame lasts one unit: 4 sprite frames with a delay of 0.1 give 4 units
    // and a 0.4 second duration.
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    CCArray* frames = CCArray::create();
    setFrames(frames);
    CCObject* object = NULL;
    CCARRAY_FOREACH(spriteFrames, object)
    {
        CCAnimationFrame* frame = new CCAnimationFrame();
        frame->initWithSpriteFrame(static_cast<CCSpriteFrame*>(object), 1.0f, NULL);
        frames->addObject(frame);
        frame->release();
        // The sum starts from the value the constructor set, which is 0.
        m_fTotalDelayUnits += 1.0f;
    }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    m_fTotalDelayUnits = 0.0f;
    // This is a new array holding the given frame objects, or an empty one. Adding to or removing
    // from the caller's array afterwards therefore leaves this animation unchanged.
    setFrames(animationFrames ? CCArray::createWithArray(animationFrames) : CCArray::create());
    CCObject* object = NULL;
    // Frames of 1, 2 and 1 units give 4; with a delayPerUnit of 0.25 the duration is 1 second.
    CCARRAY_FOREACH(m_pFrames.get(), object)
    {
        m_fTotalDelayUnits += static_cast<CCAnimationFrame*>(object)->getDelayUnits();
    }
    return true;
}

void CCAnimation::setFrames(CCArray* frames) { m_pFrames.reset(frames); }

CCObject* CCAnimation::copyWithZone(CCZone* zone)
{
    CCAnimation* copy =
        zone && zone->m_pCopyObject ? static_cast<CCAnimation*>(zone->m_pCopyObject) : new CCAnimation();
    // The copy gets a new array of this animation's frames and recounts their delay units. It also
    // takes the loops, delay per unit and restore flag.
    copy->initWithAnimationFrames(m_pFrames.get(), m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

} // namespace cc
