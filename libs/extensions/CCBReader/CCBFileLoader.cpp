/*
 * Loads the placeholders of embedded layouts. Each record becomes a bare CCBFile, and the node
 * read for its "ccbFile" property is stored as that placeholder's embedded root.
 */
#include "CCBReader/CCBFileLoader.h"

#include <cstring>

#include "CCBReader/CCBFile.h"

namespace cc {
namespace extension {

CCNode* CCBFileLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    return CCBFile::create();
}

void CCBFileLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCNode* pCCBFileNode, CCBReader* pCCBReader)
{
    // An extra property of a placeholder reaches the embedded root instead.
    CCBFile* placeholder = dynamic_cast<CCBFile*>(pNode);
    // Any other property, or a node that is not a placeholder, gets the base loader's handling.
    if (placeholder && std::strcmp(pPropertyName, "ccbFile") == 0)
        placeholder->setCCBFileNode(pCCBFileNode);
    else
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
}

} // namespace extension
} // namespace cc
