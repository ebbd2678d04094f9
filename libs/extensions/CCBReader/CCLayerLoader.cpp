/*
 * Builds plain layers and handles the boolean layer switches before the generic node checks. The
 * colour, gradient and menu loaders inherit both the creation fallback and this check handling.
 */
#include "CCBReader/CCLayerLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
namespace extension {

CCNode* CCLayerLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCLayer::create();
}

void CCLayerLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                          CCBReader* pCCBReader)
{
    // The cast assumes a CCLayer, which holds for this loader's own nodes and for those of its
    // subclasses.
    if (std::strcmp(pPropertyName, "isTouchEnabled") == 0)
        static_cast<CCLayer*>(pNode)->setTouchEnabled(pCheck);
    else if (std::strcmp(pPropertyName, "isAccelerometerEnabled") == 0)
        static_cast<CCLayer*>(pNode)->setAccelerometerEnabled(pCheck);
    else if (std::strcmp(pPropertyName, "isMouseEnabled") != 0 && std::strcmp(pPropertyName, "isKeyboardEnabled") != 0)
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

} // namespace extension
} // namespace cc
