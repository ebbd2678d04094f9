/*
 * Declares the CCBReader loader for scroll view nodes. createCCNode builds the node for the
 * reader, and each onHandlePropType override receives, by property name, the values of its type
 * that the reader parses for that node. The declarations follow CCNodeLoader's hooks, each marked
 * override.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace cc {
namespace extension {

// Scroll views: "contentSize" (the view size), "container" (an embedded layout's root),
// "direction", "clipsToBounds", "bounces" and "scale".
class CCScrollViewLoader : public CCNodeLoader {
public:
    // Built through the base's newAutoreleasedLoader template for this class.
    static CCScrollViewLoader* loader() { return newAutoreleasedLoader<CCScrollViewLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
