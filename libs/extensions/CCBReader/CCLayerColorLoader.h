/*
 * Declares the colour-layer loader. Deriving from CCLayerLoader keeps the touch and accelerometer
 * switches working; the class adds creation plus handlers for colour, opacity and blend function.
 */
#pragma once

#include "CCBReader/CCLayerLoader.h"

namespace cc {
namespace extension {

// Colour layers: "color", "opacity", "blendFunc".
class CCLayerColorLoader : public CCLayerLoader {
public:
    // Returns a new loader on each call through newAutoreleasedLoader.
    static CCLayerColorLoader* loader() { return newAutoreleasedLoader<CCLayerColorLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
