#pragma once

#include "CCBReader/CCMenuItemLoader.h"

namespace cc {
namespace extension {

// Image menu items: the normal, selected and disabled sprite frames.
class CCMenuItemImageLoader : public CCMenuItemLoader {
public:
    static CCMenuItemImageLoader* loader() { return newAutoreleasedLoader<CCMenuItemImageLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
