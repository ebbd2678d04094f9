/*
 * Builds colour layers and applies their colour, opacity and blend function through the shared
 * helpers. Names the helpers refuse go to CCLayerLoader, which does not override these three
 * types, so they end in CCNodeLoader's handlers and are logged as unexpected.
 */
#include "CCBReader/CCLayerColorLoader.h"

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
namespace extension {

CCNode* CCLayerColorLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // Created without arguments. The layer's size comes later from contentSize, and its colour
    // from the color property.
    return CCLayerColor::create();
}

void CCLayerColorLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // The cast to CCLayerColor lets the concrete node reach applyColor's CCRGBAProtocol parameter.
    if (!applyColor(static_cast<CCLayerColor*>(pNode), pPropertyName, pCCColor3B))
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLayerColorLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              unsigned char pByte, CCBReader* pCCBReader)
{
    if (!applyOpacity(static_cast<CCLayerColor*>(pNode), pPropertyName, pByte))
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    if (!applyBlendFunc(static_cast<CCLayerColor*>(pNode), pPropertyName, pCCBlendFunc))
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

} // namespace extension
} // namespace cc
