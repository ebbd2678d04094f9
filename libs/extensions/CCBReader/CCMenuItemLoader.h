#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Base of the menu-item loaders: "block" (the item's target and callback) and
// "isEnabled". It makes no node of its own.
class CCMenuItemLoader : public CCNodeLoader {
protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, BlockData* pBlockData,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
