/*
 * Maps builder properties onto a button, and the button-specific handlers share one pattern. A
 * recognised name goes to the matching setter; any other name is passed to CCControlLoader, which
 * in turn defers to the node loader. Per-state names are parsed by stateOf, which returns zero
 * when there is no match, and that zero sends the property down the chain.
 */
#include "GUI/CCControlExtension/CCControlButtonLoader.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"

namespace cc {
namespace extension {

namespace {

// The control state named by a per-state property, "<prefix>|1", "|2" or "|3"; 0 when
// the name is not one of those.
CCControlState stateOf(const char* name, const char* prefix)
{
    // The prefix must match and be followed by '|' and exactly one digit. With prefix "title",
    // "titleTTF|1" fails because 'T' follows the prefix, "title|12" fails on the extra character,
    // and "title|2" gives the highlighted state.
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0 || name[length] != '|')
        return 0;
    const char digit = name[length + 1];
    if (digit == '\0' || name[length + 2] != '\0')
        return 0;
    switch (digit) {
    case '1': return kCCControlStateNormal;
    case '2': return kCCControlStateHighlighted;
    case '3': return kCCControlStateDisabled;
    }
    // Any digit other than 1, 2 or 3 yields 0.
    return 0;
}

// Callers must pass a node created as a button, since the cast is not checked.
CCControlButton* button(CCNode* node) { return static_cast<CCControlButton*>(node); }

} // namespace

CCNode* CCControlButtonLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // The button starts with init's defaults, which the property handlers then override.
    return CCControlButton::create();
}

void CCControlButtonLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  bool pCheck, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "zoomOnTouchDown") == 0)
        button(pNode)->setZoomOnTouchDown(pCheck);
    else
        CCControlLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   const char* pString, CCBReader* pCCBReader)
{
    // The title text becomes a new string object stored for the parsed state.
    if (const CCControlState state = stateOf(pPropertyName, "title"))
        button(pNode)->setTitleForState(CCString::create(pString), state);
    else
        CCControlLoader::onHandlePropTypeString(pNode, pParent, pPropertyName, pString, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    const char* pFontTTF, CCBReader* pCCBReader)
{
    if (const CCControlState state = stateOf(pPropertyName, "titleTTF"))
        button(pNode)->setTitleTTFForState(pFontTTF, state);
    else
        CCControlLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloatScale, CCBReader* pCCBReader)
{
    // The size is set on the state's TTF label, or the normal one by fallback. It therefore only
    // takes effect once a TTF label exists.
    if (const CCControlState state = stateOf(pPropertyName, "titleTTFSize"))
        button(pNode)->setTitleTTFSizeForState(pFloatScale, state);
    else
        CCControlLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "labelAnchorPoint") == 0)
        button(pNode)->setLabelAnchorPoint(pPoint);
    else
        CCControlLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSize pSize, CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "preferedSize") == 0)
        button(pNode)->setPreferredSize(pSize);
    else
        CCControlLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    if (const CCControlState state = stateOf(pPropertyName, "backgroundSpriteFrame")) {
        // A null frame for a matched name is ignored, leaving the existing background.
        if (pCCSpriteFrame)
            button(pNode)->setBackgroundSpriteFrameForState(pCCSpriteFrame, state);
    } else {
        CCControlLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCControlButtonLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    if (const CCControlState state = stateOf(pPropertyName, "titleColor"))
        button(pNode)->setTitleColorForState(pCCColor3B, state);
    else
        CCControlLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

} // namespace extension
} // namespace cc
