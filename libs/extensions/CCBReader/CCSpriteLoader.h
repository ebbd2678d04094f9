/*
 * Declares the sprite loader, which creates a CCSprite and overrides five property handlers. Names
 * that a handler does not take are passed to CCNodeLoader.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Sprites: "displayFrame", "flip", "color", "opacity", "blendFunc".
class CCSpriteLoader : public CCNodeLoader {
public:
    // Returns a new autoreleased loader, like the other loaders' factories.
    static CCSpriteLoader* loader() { return newAutoreleasedLoader<CCSpriteLoader>(); }

protected:
    // Returns a new sprite and ignores both arguments.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
