#pragma once

#include <string>

#include "CCBReader/CCBRecordPool.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
namespace extension {

// One animated property of a node in one sequence (or a callback or sound channel):
// its name, its property-type code and its keyframes in time order.
class CCBSequenceProperty : public CCObject {
public:
    CCB_POOLED_RECORD(CCBSequenceProperty)
    CCBSequenceProperty();

    // Creates the keyframe array.
    virtual bool init();

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    int getType() const { return m_nType; }
    void setType(int type) { m_nType = type; }
    CCArray* getKeyframes() const { return m_pKeyframes.get(); }

private:
    std::string m_strName;
    int m_nType;
    CCRefPtr<CCArray> m_pKeyframes;
};

} // namespace extension
} // namespace cc
