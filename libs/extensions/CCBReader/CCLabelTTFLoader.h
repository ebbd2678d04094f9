/*
 * Declares the loader for system-font labels: node creation plus one handler for each property
 * type a TTF label takes, with no fields beyond those of CCNodeLoader. The handlers are protected
 * and are reached through parseProperty's dispatch. Each of them defers to the base loader for
 * names it does not claim.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// System-font labels: "fontName", "fontSize", "string", the two alignments,
// "dimensions", "color", "opacity", "blendFunc".
class CCLabelTTFLoader : public CCNodeLoader {
public:
    // Returns a new loader on each call through newAutoreleasedLoader.
    static CCLabelTTFLoader* loader() { return newAutoreleasedLoader<CCLabelTTFLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                    CCBReader* pCCBReader) override;
    // Receives the raw integer from the stream. The range check on alignment codes is done in the
    // definition, not during parsing.
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
