/*
 * Declares the loader that the CCB reader uses to build nine-slice sprite nodes. createCCNode
 * makes the node, and the protected handler overrides each receive the properties of one value
 * type for it. A property therefore takes effect only through the override that matches its type.
 * The reader gets an instance through loader().
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Nine-slice sprites: "spriteFrame", "color", "opacity", "preferedSize" and the four
// insets; "blendFunc" and "contentSize" are taken and have no effect (the size comes
// from "preferedSize").
class CCScale9SpriteLoader : public CCNodeLoader {
public:
    // The loader comes back autoreleased, so a caller that keeps it past the current pool must
    // retain it.
    static CCScale9SpriteLoader* loader() { return newAutoreleasedLoader<CCScale9SpriteLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    // The four insets arrive here as float properties.
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
