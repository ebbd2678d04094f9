/*
 * Handlers shared by the menu-item loaders: the callback block and the enabled switch. Both cast
 * pNode to CCMenuItem.
 */
#include "CCBReader/CCMenuItemLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItem.h"

namespace cc {
namespace extension {

void CCMenuItemLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             BlockData* pBlockData, CCBReader* pCCBReader)
{
    // An unresolved "block" arrives as null and is skipped, which leaves the item without a
    // target. Block properties with other names go to the base loader and are logged.
    if (std::strcmp(pPropertyName, "block") != 0)
        CCNodeLoader::onHandlePropTypeBlock(pNode, pParent, pPropertyName, pBlockData, pCCBReader);
    else if (pBlockData)
        static_cast<CCMenuItem*>(pNode)->setTarget(pBlockData->mTarget, pBlockData->mSELMenuHandler);
}

void CCMenuItemLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                             CCBReader* pCCBReader)
{
    // Other checks reach CCNodeLoader, so "visible" and custom boolean properties still work on
    // menu items.
    if (std::strcmp(pPropertyName, "isEnabled") == 0)
        static_cast<CCMenuItem*>(pNode)->setEnabled(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

} // namespace extension
} // namespace cc
