/*
 * Creates nine-slice sprites for the CCB reader and routes their properties. spriteFrame,
 * preferedSize, the four inset floats and the colour and opacity that the helpers accept go to the
 * sprite. contentSize and blendFunc are dropped, and everything else goes to the base loader.
 * setSpriteFrame resets the size to the frame's region and zeroes the single insets. Insets or a
 * preferred size read before the frame are therefore overwritten by it.
 */
#include "GUI/CCControlExtension/CCScale9SpriteLoader.h"

#include <cstring>

#include "GUI/CCControlExtension/CCScale9Sprite.h"

namespace cc {
namespace extension {

CCNode* CCScale9SpriteLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // Starts empty; the parts appear when the spriteFrame property arrives.
    return CCScale9Sprite::create();
}

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    // A null frame is ignored; other sprite-frame properties go to the base loader.
    if (std::strcmp(pPropertyName, "spriteFrame") != 0)
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    else if (pCCSpriteFrame)
        static_cast<CCScale9Sprite*>(pNode)->setSpriteFrame(pCCSpriteFrame);
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // When applyColor returns false, the base loader handles the colour.
    if (!applyColor(static_cast<CCScale9Sprite*>(pNode), pPropertyName, pCCColor3B))
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                unsigned char pByte, CCBReader* pCCBReader)
{
    // When applyOpacity returns false, the base loader handles the byte.
    if (!applyOpacity(static_cast<CCScale9Sprite*>(pNode), pPropertyName, pByte))
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    // The parts draw with their own blending.
    if (std::strcmp(pPropertyName, "blendFunc") != 0)
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                CCSize pSize, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "contentSize") == 0)
        return;  // the size comes from "preferedSize"
    // The property name is matched as spelled; the preferred size sets the content size too.
    if (std::strcmp(pPropertyName, "preferedSize") == 0)
        static_cast<CCScale9Sprite*>(pNode)->setPreferredSize(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 float pFloat, CCBReader* pCCBReader)
{
    // Assumes the node came from createCCNode; each inset rebuilds every part at once.
    CCScale9Sprite* sprite = static_cast<CCScale9Sprite*>(pNode);
    if (std::strcmp(pPropertyName, "insetLeft") == 0)
        sprite->setInsetLeft(pFloat);
    else if (std::strcmp(pPropertyName, "insetTop") == 0)
        sprite->setInsetTop(pFloat);
    else if (std::strcmp(pPropertyName, "insetRight") == 0)
        sprite->setInsetRight(pFloat);
    else if (std::strcmp(pPropertyName, "insetBottom") == 0)
        sprite->setInsetBottom(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

} // namespace extension
} // namespace cc
