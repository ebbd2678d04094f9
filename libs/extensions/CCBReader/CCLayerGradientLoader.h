#pragma once

#include "CCBReader/CCLayerLoader.h"

namespace cc {
namespace extension {

// Gradient layers: start and end colours and opacities, "vector", "blendFunc". A
// gradient's own "color" and "opacity" are not taken.
class CCLayerGradientLoader : public CCLayerLoader {
public:
    static CCLayerGradientLoader* loader() { return newAutoreleasedLoader<CCLayerGradientLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
