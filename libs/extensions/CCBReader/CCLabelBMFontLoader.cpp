/*
 * Builds bitmap-font labels from a layout and sets the few properties such a label understands.
 * Colour, opacity and blend function go through the shared apply helpers in CCNodeLoader, which
 * return false for a name they do not take. The font file and the text are matched here with
 * strcmp. Any name that no branch claims falls back to CCNodeLoader, whose handlers for these five
 * types log it as unexpected.
 */
#include "CCBReader/CCLabelBMFontLoader.h"

#include <cstring>

#include "label_nodes/CCLabelBMFont.h"

namespace cc {
namespace extension {

// The parent and reader are not needed here. Every label starts empty, and its font and text are
// set afterwards by the handlers below as the reader reaches those properties.
CCNode* CCLabelBMFontLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCLabelBMFont::create();
}

void CCLabelBMFontLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    // The static_cast assumes pNode is the CCLabelBMFont that createCCNode made. When applyColor
    // refuses the name, it goes on to the base loader.
    if (!applyColor(static_cast<CCLabelBMFont*>(pNode), pPropertyName, pCCColor3B))
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               unsigned char pByte, CCBReader* pCCBReader)
{
    if (!applyOpacity(static_cast<CCLabelBMFont*>(pNode), pPropertyName, pByte))
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    if (!applyBlendFunc(static_cast<CCLabelBMFont*>(pNode), pPropertyName, pCCBlendFunc))
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  const char* pFntFile, CCBReader* pCCBReader)
{
    // By now parseProperty has already put the reader's root path in front of the file name, so
    // setFntFile receives the full path.
    if (std::strcmp(pPropertyName, "fntFile") == 0)
        static_cast<CCLabelBMFont*>(pNode)->setFntFile(pFntFile);
    else
        CCNodeLoader::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pText, CCBReader* pCCBReader)
{
    // Only "string" sets the label's text. Any other text-typed name is logged as unexpected by
    // the base loader.
    if (std::strcmp(pPropertyName, "string") == 0)
        static_cast<CCLabelBMFont*>(pNode)->setString(pText);
    else
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

} // namespace extension
} // namespace cc
