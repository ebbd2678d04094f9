/*
 * Builds gradient layers and sets the gradient's start and end colours and opacities, its vector
 * and its blend function. Colour and opacity are matched here by the start and end names rather
 * than through applyColor and applyOpacity. A plain "color" or "opacity" therefore falls through
 * CCLayerLoader to CCNodeLoader and is logged.
 */
#include "CCBReader/CCLayerGradientLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
namespace extension {

CCNode* CCLayerGradientLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // Created without arguments. Both ends of the gradient are set afterwards by the handlers
    // below.
    return CCLayerGradient::create();
}

void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // Two names are checked in order. Any other Color3 name goes to CCLayerLoader.
    if (std::strcmp(pPropertyName, "startColor") == 0)
        static_cast<CCLayerGradient*>(pNode)->setStartColor(pCCColor3B);
    else if (std::strcmp(pPropertyName, "endColor") == 0)
        static_cast<CCLayerGradient*>(pNode)->setEndColor(pCCColor3B);
    else
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 unsigned char pByte, CCBReader* pCCBReader)
{
    // The opacities are single bytes, 0 to 255, read by parsePropTypeByte.
    if (std::strcmp(pPropertyName, "startOpacity") == 0)
        static_cast<CCLayerGradient*>(pNode)->setStartOpacity(pByte);
    else if (std::strcmp(pPropertyName, "endOpacity") == 0)
        static_cast<CCLayerGradient*>(pNode)->setEndOpacity(pByte);
    else
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader)
{
    // The vector arrives as a plain point with no position type, so it is neither scaled nor
    // resolved against the container.
    if (std::strcmp(pPropertyName, "vector") == 0)
        static_cast<CCLayerGradient*>(pNode)->setVector(pPoint);
    else
        CCLayerLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    // The blend function uses the same shared helper as the other loaders.
    if (!applyBlendFunc(static_cast<CCLayerGradient*>(pNode), pPropertyName, pCCBlendFunc))
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

} // namespace extension
} // namespace cc
