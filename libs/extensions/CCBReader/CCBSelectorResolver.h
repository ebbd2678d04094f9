#pragma once

#include "cocoa/CCObject.h"

namespace cc {
namespace extension {

// Implemented by the objects a layout's callbacks name (the screen at a layout's root,
// the owner of a read) and by the reader's fallback resolver. An answer of null means
// "not mine".
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() {}

    // Menu items' callbacks.
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    // Callback keyframes of timelines, resolved when they play.
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject* pTarget, const char* pSelectorName)
    {
        (void)pTarget;
        (void)pSelectorName;
        return NULL;
    }
    // Controls' callbacks.
    virtual SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject* pTarget, const char* pSelectorName) = 0;
};

} // namespace extension
} // namespace cc
