#pragma once

#include "CCBReader/CCBRecordPool.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
namespace extension {

// One keyframe of an animated property: its value at a time, and the easing of the
// stretch that starts at it.
class CCBKeyframe : public CCObject {
public:
    CCB_POOLED_RECORD(CCBKeyframe)
    CCBKeyframe();

    CCObject* getValue() const { return m_pValue.get(); }
    // Retains the new value, releases the old one.
    void setValue(CCObject* pValue) { m_pValue.reset(pValue); }
    float getTime() const { return m_fTime; }
    void setTime(float fTime) { m_fTime = fTime; }
    int getEasingType() const { return m_nEasingType; }
    void setEasingType(int easingType) { m_nEasingType = easingType; }
    float getEasingOpt() const { return m_fEasingOpt; }
    void setEasingOpt(float fEasingOpt) { m_fEasingOpt = fEasingOpt; }

private:
    CCRefPtr<CCObject> m_pValue;
    float m_fTime;
    int m_nEasingType;
    float m_fEasingOpt;
};

} // namespace extension
} // namespace cc
