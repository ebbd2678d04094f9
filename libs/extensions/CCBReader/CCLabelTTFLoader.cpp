/*
 * Builds system-font labels and applies their label-specific properties, sending every name it
 * does not claim to CCNodeLoader. Colour, opacity and blend function share the base class's apply
 * helpers. Font name, text, font size, the two alignments and the dimensions are matched by name
 * here. Each handler casts pNode to CCLabelTTF, which relies on the node having come from this
 * loader's createCCNode.
 */
#include "CCBReader/CCLabelTTFLoader.h"

#include <cstring>

#include "label_nodes/CCLabelTTF.h"

namespace cc {
namespace extension {

// The label is created empty. Its font, size and text all arrive afterwards through the handlers
// below.
CCNode* CCLabelTTFLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCLabelTTF::create();
}

void CCLabelTTFLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // A name applyColor refuses goes to the base loader, which logs any Color3 name at node level.
    if (!applyColor(static_cast<CCLabelTTF*>(pNode), pPropertyName, pCCColor3B))
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            unsigned char pByte, CCBReader* pCCBReader)
{
    if (!applyOpacity(static_cast<CCLabelTTF*>(pNode), pPropertyName, pByte))
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    if (!applyBlendFunc(static_cast<CCLabelTTF*>(pNode), pPropertyName, pCCBlendFunc))
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pFontTTF, CCBReader* pCCBReader)
{
    // parsePropTypeFontTTF checked the font against the reader's resources, but the name is passed
    // here exactly as read. Unlike a bitmap-font file, no root path is put in front of it.
    if (std::strcmp(pPropertyName, "fontName") == 0)
        static_cast<CCLabelTTF*>(pNode)->setFontName(pFontTTF);
    else
        CCNodeLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            const char* pText, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "string") == 0)
        static_cast<CCLabelTTF*>(pNode)->setString(pText);
    else
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloatScale, CCBReader* pCCBReader)
{
    // The size has already been multiplied by the resolution scale when the file marked it that
    // way; for example, 12 at a scale of 2 arrives as 24.
    if (std::strcmp(pPropertyName, "fontSize") == 0)
        static_cast<CCLabelTTF*>(pNode)->setFontSize(pFloatScale);
    else
        CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      int pIntegerLabeled, CCBReader* pCCBReader)
{
    // Codes outside the engine's alignments leave the label as it is.
    const bool known = pIntegerLabeled >= 0 && pIntegerLabeled <= 2;
    // Both alignments share the 0 to 2 check. For example, a horizontalAlignment of 3 is parsed,
    // dropped here, and not logged, because the name itself matched.
    if (std::strcmp(pPropertyName, "horizontalAlignment") == 0) {
        if (known)
            static_cast<CCLabelTTF*>(pNode)->setHorizontalAlignment(CCTextAlignment(pIntegerLabeled));
    } else if (std::strcmp(pPropertyName, "verticalAlignment") == 0) {
        if (known)
            static_cast<CCLabelTTF*>(pNode)->setVerticalAlignment(CCVerticalTextAlignment(pIntegerLabeled));
    } else {
        // Only names other than the two alignments reach the base loader, which logs every
        // labelled integer as unexpected.
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
    }
}

void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                            CCBReader* pCCBReader)
{
    // parsePropTypeSize has already resolved the size against the parent's container. For example,
    // a 50 percent width in a 480-wide container arrives here as 240.
    if (std::strcmp(pPropertyName, "dimensions") == 0)
        static_cast<CCLabelTTF*>(pNode)->setDimensions(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

} // namespace extension
} // namespace cc
