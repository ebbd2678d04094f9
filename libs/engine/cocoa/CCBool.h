#pragma once

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCObject.h"

namespace cc {

// Boxed flag, fixed at construction; it cannot be copied (copy() is null).
class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    virtual ~CCBool() {}

    static CCBool* create(bool v)
    {
        CCBool* pRet = new CCBool(v);
        pRet->autorelease();
        return pRet;
    }

    bool getValue() const { return m_bValue; }

    virtual void acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

    const bool m_bValue;
};

} // namespace cc
