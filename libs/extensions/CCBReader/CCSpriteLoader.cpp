/*
 * Creates plain sprites and applies the sprite-specific properties: display frame, flip pair,
 * colour, opacity and blend function. Each handler matches a name or asks a shared apply helper,
 * and falls back to the CCNodeLoader handler of the same kind on no match.
 */
#include "CCBReader/CCSpriteLoader.h"

#include <cstring>

#include "sprite_nodes/CCSprite.h"

namespace cc {
namespace extension {

CCNode* CCSpriteLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // The sprite starts without a frame; "displayFrame" supplies one later.
    return CCSprite::create();
}

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    // A null frame under "displayFrame" is ignored and leaves the sprite's frame as it was; other
    // names go to the base loader.
    if (std::strcmp(pPropertyName, "displayFrame") != 0)
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    else if (pCCSpriteFrame)
        static_cast<CCSprite*>(pNode)->setDisplayFrame(pCCSpriteFrame);
}

void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                          CCBReader* pCCBReader)
{
    // pFlip holds two flags: element 0 sets flipping on x, element 1 on y.
    if (std::strcmp(pPropertyName, "flip") == 0) {
        static_cast<CCSprite*>(pNode)->setFlipX(pFlip[0]);
        static_cast<CCSprite*>(pNode)->setFlipY(pFlip[1]);
    } else {
        CCNodeLoader::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
    }
}

void CCSpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // The cast relies on the node having been made by createCCNode; the base loader handles the
    // property when applyColor returns false.
    if (!applyColor(static_cast<CCSprite*>(pNode), pPropertyName, pCCColor3B))
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCSpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          unsigned char pByte, CCBReader* pCCBReader)
{
    // Opacity arrives as one byte from 0 to 255, and the base loader takes it when applyOpacity
    // returns false.
    if (!applyOpacity(static_cast<CCSprite*>(pNode), pPropertyName, pByte))
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCSpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    // Same fallback pattern as colour and opacity, through applyBlendFunc.
    if (!applyBlendFunc(static_cast<CCSprite*>(pNode), pPropertyName, pCCBlendFunc))
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

} // namespace extension
} // namespace cc
