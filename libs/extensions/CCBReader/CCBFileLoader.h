#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Creates the placeholders of embedded layouts; "ccbFile" names the layout.
class CCBFileLoader : public CCNodeLoader {
public:
    static CCBFileLoader* loader() { return newAutoreleasedLoader<CCBFileLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                 CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
