/*
 * Builds image menu items and assigns each of their three sprite frames by its own property name.
 * Callback and enabled handling come from CCMenuItemLoader.
 */
#include "CCBReader/CCMenuItemImageLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItem.h"

namespace cc {
namespace extension {

CCNode* CCMenuItemImageLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // The item is created without images or a callback. Its frames and target come later from
    // properties.
    return CCMenuItemImage::create();
}

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    // The cast assumes pNode was made by this loader's createCCNode.
    CCMenuItemImage* item = static_cast<CCMenuItemImage*>(pNode);
    if (std::strcmp(pPropertyName, "normalSpriteFrame") == 0) {
        // A frame the reader could not find arrives as null. The item then keeps whatever frame it
        // already had instead of being cleared.
        if (pCCSpriteFrame)
            item->setNormalSpriteFrame(pCCSpriteFrame);
    } else if (std::strcmp(pPropertyName, "selectedSpriteFrame") == 0) {
        if (pCCSpriteFrame)
            item->setSelectedSpriteFrame(pCCSpriteFrame);
    } else if (std::strcmp(pPropertyName, "disabledSpriteFrame") == 0) {
        if (pCCSpriteFrame)
            item->setDisabledSpriteFrame(pCCSpriteFrame);
    } else {
        // Other frame names go to CCMenuItemLoader, which has no sprite-frame handler, so
        // CCNodeLoader logs them.
        CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

} // namespace extension
} // namespace cc
