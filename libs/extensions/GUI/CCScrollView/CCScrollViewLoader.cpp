/*
 * Builds scroll views from layout files and applies their properties. createCCNode makes a default
 * view. Each onHandlePropType* method takes the properties it recognises by name and passes the
 * rest to CCNodeLoader. The name comparisons are exact and case-sensitive.
 */
#include "GUI/CCScrollView/CCScrollViewLoader.h"

#include <cstring>

#include "GUI/CCScrollView/CCScrollView.h"

namespace cc {
namespace extension {

namespace {
// Safe only for nodes made by createCCNode, which are always scroll views.
CCScrollView* scrollView(CCNode* node) { return static_cast<CCScrollView*>(node); }
} // namespace

CCNode* CCScrollViewLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // The default 200 x 200 view with its own container; the layout's properties replace its size
    // and container later.
    return CCScrollView::create();
}

void CCScrollViewLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              CCSize pSize, CCBReader* pCCBReader)
{
    // A scroll view's size in a layout is the window it shows, not its content.
    if (std::strcmp(pPropertyName, "contentSize") == 0)
        scrollView(pNode)->setViewSize(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCNode* pCCBFileNode, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "container") == 0) {
        scrollView(pNode)->setContainer(pCCBFileNode);
        // setContainer does not recompute the insets, so without this call a bouncing fling would
        // run against stale limits.
        scrollView(pNode)->updateInset();
    } else {
        CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
    }
}

void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        int pIntegerLabeled, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "direction") == 0)
        scrollView(pNode)->setDirection(static_cast<CCScrollViewDirection>(pIntegerLabeled));
    else
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               bool pCheck, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "clipsToBounds") == 0)
        scrollView(pNode)->setClippingToBounds(pCheck);
    else if (std::strcmp(pPropertyName, "bounces") == 0)
        scrollView(pNode)->setBounceable(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCScrollViewLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               float pFloat, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "scale") == 0)
        pNode->setScale(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

} // namespace extension
} // namespace cc
