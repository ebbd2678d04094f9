/*
 * Creates buttons for the builder reader and handles their per-state and button-only properties.
 */
#pragma once

#include "GUI/CCControlExtension/CCControlLoader.h"

namespace cc {
namespace extension {

// Buttons: per-state titles, title fonts and sizes, title colours and background frames
// (names ending "|1", "|2" and "|3" for the normal, highlighted and disabled states),
// "zoomOnTouchDown", "labelAnchorPoint" and "preferedSize".
class CCControlButtonLoader : public CCControlLoader {
public:
    // Returns a new autoreleased loader instance.
    static CCControlButtonLoader* loader() { return newAutoreleasedLoader<CCControlButtonLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pString,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                    CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
