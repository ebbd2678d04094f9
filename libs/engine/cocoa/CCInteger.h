#pragma once

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

namespace cc {

// Boxed signed 32-bit integer, fixed at construction; it cannot be copied (copy() is null).
class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    virtual ~CCInteger() {}

    static CCInteger* create(int v)
    {
        CCInteger* pRet = new CCInteger(v);
        pRet->autorelease();
        return pRet;
    }

    int getValue() const { return m_nValue; }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

    const int m_nValue;
};

} // namespace cc
