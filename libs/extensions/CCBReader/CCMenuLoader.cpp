/*
 * Creates menus. All of their properties are handled by CCLayerLoader and CCNodeLoader.
 */
#include "CCBReader/CCMenuLoader.h"

#include "menu_nodes/CCMenu.h"

namespace cc {
namespace extension {

CCNode* CCMenuLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCMenu::create();
}

} // namespace extension
} // namespace cc
