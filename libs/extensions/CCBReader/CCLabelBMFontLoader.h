/*
 * Declares the loader for bitmap-font labels. It overrides node creation and the five property
 * handlers whose types a bitmap label uses, and inherits all other parsing and handling from
 * CCNodeLoader.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Bitmap-font labels: "fntFile", "string", "color", "opacity", "blendFunc".
class CCLabelBMFontLoader : public CCNodeLoader {
public:
    // Returns a new loader on each call through newAutoreleasedLoader. The loader adds no fields
    // to those of CCNodeLoader.
    static CCLabelBMFontLoader* loader() { return newAutoreleasedLoader<CCLabelBMFontLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFntFile,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
