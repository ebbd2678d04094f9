#pragma once

#include <cstdarg>
#include <vector>

#include "actions/CCAction.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCAnimation;
class CCArray;
class CCSpriteFrame;

// An action that runs over a duration: each step turns the summed frame times into a
// normalised time in 0..1 and hands it to update(). The first step after a start
// counts no time, so the action shows its start state for one frame.
class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval();

    // A duration of 0 is stored as FLT_EPSILON, so time can always be divided by it.
    bool initWithDuration(float d);

    float getElapsed() const { return m_elapsed; }
    bool isFirstTick() const { return m_bFirstTick; }

    // Copies the tag and the duration.
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    CCActionInterval* reverse() override;

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

// Two actions one after the other; longer lists are nested pairs (((a, b), c), d).
class CCSequence : public CCActionInterval {
public:
    CCSequence();

    // A null-terminated list; null when the first action is null. A single action
    // is paired with an ExtraAction.
    static CCSequence* create(CCFiniteTimeAction* action1, ...);
    static CCSequence* createWithVariableList(CCFiniteTimeAction* action1, va_list args);
    // Null for a null or empty array.
    static CCSequence* create(CCArray* actions);
    // Null when either action is null.
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

private:
    CCRefPtr<CCFiniteTimeAction> m_pActions[2];
    float m_split;
    int m_last;
};

// Runs its inner action a number of times; the whole repeat takes that many times the
// inner duration. An instant inner action runs exactly `times` times, all in the frame
// in which the repeat ends.
class CCRepeat : public CCActionInterval {
public:
    CCRepeat();

    // Null for a null action.
    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction.get(); }

    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

private:
    // The time (0 to 1) at which the given run (from 1) ends.
    float runEnd(unsigned int run) const;

    unsigned int m_uTimes;
    unsigned int m_uTotal;
    float m_fNextDt;
    bool m_bActionInstant;
    CCRefPtr<CCFiniteTimeAction> m_pInnerAction;
};

// Runs its inner action again and again and never ends; stepping it steps the inner
// action, so each new run takes the time the previous one overshot.
class CCRepeatForever : public CCActionInterval {
public:
    CCRepeatForever();

    // Null for a null action.
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    CCActionInterval* getInnerAction() const { return m_pInnerAction.get(); }

    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    CCActionInterval* reverse() override;

private:
    CCRefPtr<CCActionInterval> m_pInnerAction;
};

// Plays its inner action backwards in time.
class CCReverseTime : public CCActionInterval {
public:
    CCReverseTime();

    // Null for a null action.
    static CCReverseTime* create(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // A copy of the inner action: reversing twice plays it forwards again. An instant
    // inner action comes back inside a sequence, as an interval action.
    CCActionInterval* reverse() override;

private:
    CCRefPtr<CCFiniteTimeAction> m_pOther;
};

// Moves a node by a vector. Moves made by others meanwhile are added to its path, so
// several moves on one node stack.
class CCMoveBy : public CCActionInterval {
public:
    CCMoveBy();

    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    // A move by the opposite vector (for a move-to, the one taken at its last start).
    CCActionInterval* reverse() override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// Moves a node to a position, from wherever it stands when the action starts.
class CCMoveTo : public CCMoveBy {
public:
    CCMoveTo();

    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;

protected:
    CCPoint m_endPosition;
};

// Moves a node by a vector along a number of parabolic jumps of a height.
class CCJumpBy : public CCActionInterval {
public:
    CCJumpBy();

    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
    CCPoint m_previousPosition;
};

// Jumps a node to a position. The destination is kept apart from the offset it gives
// at each start, so every start jumps to the same place.
class CCJumpTo : public CCJumpBy {
public:
    CCJumpTo();

    static CCJumpTo* create(float duration, const CCPoint& position, float height, int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;

private:
    CCPoint m_endPosition;
};

// Turns a node to an angle the short way round.
class CCRotateTo : public CCActionInterval {
public:
    CCRotateTo();

    static CCRotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    virtual bool initWithDuration(float duration, float angleX, float angleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_fDstAngleX;
    float m_fStartAngleX;
    float m_fDiffAngleX;
    float m_fDstAngleY;
    float m_fStartAngleY;
    float m_fDiffAngleY;
};

// Skews a node to the given angles the short way round.
class CCSkewTo : public CCActionInterval {
public:
    CCSkewTo();

    static CCSkewTo* create(float duration, float sx, float sy);
    virtual bool initWithDuration(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_fStartSkewX;
    float m_fStartSkewY;
    float m_fEndSkewX;
    float m_fEndSkewY;
    float m_fDeltaX;
    float m_fDeltaY;
};

// Scales a node to the given factors.
class CCScaleTo : public CCActionInterval {
public:
    CCScaleTo();

    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_fStartScaleX;
    float m_fStartScaleY;
    float m_fEndScaleX;
    float m_fEndScaleY;
    float m_fDeltaX;
    float m_fDeltaY;
};

// Hides and shows a node a number of times. A blink that finishes gives the node back
// the visibility it had; one removed early leaves it as it is.
class CCBlink : public CCActionInterval {
public:
    CCBlink();

    static CCBlink* create(float duration, unsigned int blinks);
    bool initWithDuration(float duration, unsigned int blinks);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

private:
    unsigned int m_nTimes;
    bool m_bOriginalState;
};

// Opacity changes act only on nodes with a colour and an opacity; others are left
// alone. Values outside 0..255 (under an overshooting ease) are clamped.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// Fades from the opacity the node has at the start to a given one.
class CCFadeTo : public CCActionInterval {
public:
    CCFadeTo();

    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    GLubyte m_toOpacity;
    GLubyte m_fromOpacity;
};

// Tints from the colour the node has at the start to a given one.
class CCTintTo : public CCActionInterval {
public:
    CCTintTo();

    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    ccColor3B m_to;
    ccColor3B m_from;
};

// Plays a frame animation on a sprite, its loops one after the other. A frame is shown
// from its split time on, the time of the delay units before it; several frames due
// in one update show the last. An animate that finishes puts back the frame shown
// before it when the animation asks for that; one removed early leaves the sprite as
// it is.
class CCAnimate : public CCActionInterval {
public:
    CCAnimate();
    ~CCAnimate() override;

    static CCAnimate* create(CCAnimation* animation);
    // Split times are fixed here: frames added to the animation later are not played.
    bool initWithAnimation(CCAnimation* animation);

    virtual CCAnimation* getAnimation();
    virtual void setAnimation(CCAnimation* animation);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // The frames in reverse order, with the same delays, loops and restore choice.
    CCActionInterval* reverse() override;

private:
    CCRefPtr<CCAnimation> m_pAnimation;
    std::vector<float> m_splitTimes;
    int m_nNextFrame;
    CCRefPtr<CCSpriteFrame> m_pOrigFrame;
    unsigned int m_uExecutedLoops;
};

// Waits.
class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float d);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// The empty partner that turns a single action into a two-action sequence: no
// duration, no effect, always done.
class ExtraAction : public CCFiniteTimeAction {
public:
    static ExtraAction* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void step(float dt) override;
    ExtraAction* reverse() override;
};

} // namespace cc
