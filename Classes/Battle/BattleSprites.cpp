/*
 * Creates sprites and animation steps so that a missing resource gives an empty sprite or a null
 * step, and joins steps while leaving out the null ones.
 */
#include "Battle/BattleSprites.h"

#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

CCSprite* BattleSprites::spriteOrEmpty(const char* frameName)
{
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : CCSprite::create();
}

CCAnimate* BattleSprites::animateOnce(const char* animationName)
{
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    return animation ? CCAnimate::create(animation) : nullptr;
}

CCAction* BattleSprites::loopForever(const char* animationName)
{
    CCAnimate* animate = animateOnce(animationName);
    return animate ? CCRepeatForever::create(animate) : nullptr;
}

CCFiniteTimeAction* BattleSprites::sequence(std::initializer_list<CCFiniteTimeAction*> steps)
{
    // The array only collects the non-null steps for CCSequence.
    CCArray* present = CCArray::createWithCapacity(static_cast<unsigned int>(steps.size()));
    for (CCFiniteTimeAction* step : steps)
        if (step)
            present->addObject(step);
    if (present->count() == 0)
        return nullptr;
    // A single remaining step is returned as it is, not wrapped: {null, a, null} gives a itself,
    // and {a, b} gives a sequence of two.
    if (present->count() == 1)
        return static_cast<CCFiniteTimeAction*>(present->objectAtIndex(0));
    return CCSequence::create(present);
}
