#pragma once

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

namespace cc {

// Boxed float, fixed at construction; it cannot be copied (copy() is null).
class CCFloat : public CCObject {
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    virtual ~CCFloat() {}

    static CCFloat* create(float v)
    {
        CCFloat* pRet = new CCFloat(v);
        pRet->autorelease();
        return pRet;
    }

    float getValue() const { return m_fValue; }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

    const float m_fValue;
};

} // namespace cc
