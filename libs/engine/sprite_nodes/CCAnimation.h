#pragma once

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCArray;
class CCDictionary;
class CCSpriteFrame;

// One frame of an animation: a sprite frame shown for a number of delay units, with
// optional data attached (sent as a notification when the frame is shown).
class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame();
    ~CCAnimationFrame() override;

    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    virtual CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame.get(); }
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual float getDelayUnits() { return m_fDelayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
    virtual CCDictionary* getUserInfo() { return m_pUserInfo.get(); }
    virtual void setUserInfo(CCDictionary* userInfo);

    // Copies the sprite frame and the user info too.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCAnimationFrame(const CCAnimationFrame&) = delete;
    CCAnimationFrame& operator=(const CCAnimationFrame&) = delete;

    CCRefPtr<CCSpriteFrame> m_pSpriteFrame;
    float m_fDelayUnits;
    CCRefPtr<CCDictionary> m_pUserInfo;
};

// A frame animation as data: frames in playing order, each lasting some delay units,
// the length of one unit in seconds, how many times it plays, and whether the sprite's
// previous frame comes back at the end. Played on a sprite by CCAnimate.
class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;

    // Autoreleased; every sprite frame lasts one unit of `delay` seconds, played once.
    static CCAnimation* createWithSpriteFrames(CCArray* spriteFrames, float delay);
    // Autoreleased; the animation frames are copied.
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    // A null array gives an animation without frames.
    bool initWithSpriteFrames(CCArray* spriteFrames, float delay);
    // The animation gets its own copies of the frames; a null array counts as empty.
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    virtual float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    virtual float getDelayPerUnit() { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
    // Seconds: total delay units x delay per unit.
    virtual float getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    virtual CCArray* getFrames() { return m_pFrames.get(); }
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    virtual unsigned int getLoops() { return m_uLoops; }
    virtual void setLoops(unsigned int loops) { m_uLoops = loops; }

    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCAnimation(const CCAnimation&) = delete;
    CCAnimation& operator=(const CCAnimation&) = delete;

    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    CCRefPtr<CCArray> m_pFrames;
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

} // namespace cc
