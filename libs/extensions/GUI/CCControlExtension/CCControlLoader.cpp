/*
 * Handles properties common to every control: the enabled and selected flags and the control-event
 * target binding; any other name is passed to the node loader.
 */
#include "GUI/CCControlExtension/CCControlLoader.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControl.h"

namespace cc {
namespace extension {

CCNode* CCControlLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    (void)pParent;
    (void)pCCBReader;
    // Returns no node; subclasses supply the concrete control.
    return NULL;
}

void CCControlLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                            CCBReader* pCCBReader)
{
    if (std::strcmp(pPropertyName, "enabled") == 0)
        static_cast<CCControl*>(pNode)->setEnabled(pCheck);
    else if (std::strcmp(pPropertyName, "selected") == 0)
        static_cast<CCControl*>(pNode)->setSelected(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCControlLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader)
{
    // Only the "ccControl" block registers a handler; other block properties go to the node
    // loader.
    if (std::strcmp(pPropertyName, "ccControl") != 0) {
        CCNodeLoader::onHandlePropTypeBlockCCControl(pNode, pParent, pPropertyName, pBlockCCControlData, pCCBReader);
        return;
    }
    // Null block data registers nothing.
    if (pBlockCCControlData) {
        static_cast<CCControl*>(pNode)->addTargetWithActionForControlEvents(
            pBlockCCControlData->mTarget, pBlockCCControlData->mSELCCControlHandler,
            static_cast<CCControlEvent>(pBlockCCControlData->mControlEvents));
    }
}

} // namespace extension
} // namespace cc
