#pragma once

#include "cocoa/CCObject.h"

namespace cc {
class CCNode;
namespace extension {

class CCBValue;

// Implemented by the objects a layout binds its named nodes to (the screen at a layout's
// root, the owner of a read) and by the reader's fallback assigner.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() {}

    // True when the name was taken.
    virtual bool onAssignCCBMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) = 0;

    // A property no loader claims, offered to the node it was set on; true when taken.
    virtual bool onAssignCCBCustomProperty(CCObject* pTarget, const char* pMemberVariableName, CCBValue* pCCBValue)
    {
        (void)pTarget;
        (void)pMemberVariableName;
        (void)pCCBValue;
        return false;
    }
};

} // namespace extension
} // namespace cc
