#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Layers: touch and accelerometer switches ("isMouseEnabled" and "isKeyboardEnabled" are
// taken and do nothing). Base of the colour, gradient and menu loaders.
class CCLayerLoader : public CCNodeLoader {
public:
    static CCLayerLoader* loader() { return newAutoreleasedLoader<CCLayerLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
