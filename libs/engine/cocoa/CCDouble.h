#pragma once

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

namespace cc {

// Boxed double, fixed at construction; it cannot be copied (copy() is null).
class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    virtual ~CCDouble() {}

    static CCDouble* create(double v)
    {
        CCDouble* pRet = new CCDouble(v);
        pRet->autorelease();
        return pRet;
    }

    double getValue() const { return m_dValue; }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

    const double m_dValue;
};

} // namespace cc
