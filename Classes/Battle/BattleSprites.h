#pragma once

#include <initializer_list>

namespace cc {
class CCAction;
class CCAnimate;
class CCFiniteTimeAction;
class CCSprite;
}

// The battle's art as the rules use it. Frames and animations are resources that may be
// missing from the sheets: a missing frame gives an empty sprite and a missing animation
// no step, so that a unit always has the nodes its rules touch.
class BattleSprites {
public:
    // A sprite of the cached frame, or an empty sprite when there is no such frame.
    static cc::CCSprite* spriteOrEmpty(const char* frameName);
    // The cached animation played once, or null.
    static cc::CCAnimate* animateOnce(const char* animationName);
    // The cached animation looped forever, or null.
    static cc::CCAction* loopForever(const char* animationName);
    // The steps one after another, the null ones left out; null when none is left.
    static cc::CCFiniteTimeAction* sequence(std::initializer_list<cc::CCFiniteTimeAction*> steps);
};
