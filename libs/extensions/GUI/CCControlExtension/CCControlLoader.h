#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// The base of control loaders, with no node of its own: "enabled", "selected" and the
// "ccControl" callback block.
class CCControlLoader : public CCNodeLoader {
protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
