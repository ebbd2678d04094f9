/*
 * Holds the setup and close steps that the victory and defeat panels share.
 */
#include "Screens/Campaign/ResultPanelParts.h"

#include "cocoa/CCRefPtr.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideFocusObject.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace resultpanel {

void prepare(GuideFocusObject* focus, CCLayer* background, CCMenuItemImage* confirm, GuideLocationType location)
{
    if (background) {
        CCMenu* blocker = CCMenu::create();
        blocker->setContentSize(background->getContentSize());
        // The blocker is placed at the background's origin with the background's size, so it
        // covers exactly that area.
        blocker->ignoreAnchorPointForPosition(true);
        blocker->setPosition(CCPointZero);
        CustomSprites::addBlankMenuItem(blocker, nullptr, nullptr);
        background->addChild(blocker);
    }
    if (!confirm)
        return;
    if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonConfirm))
        confirm->setNormalImage(face);
    if (CCNode* face = confirm->getNormalImage())
        focus->registerFocusNodeForLoationType(face, location);
}

void close(CCNode* panel, GuideFocusObject* focus, GuideLocationType location)
{
    CCRefPtr<CCNode> hold(panel);  // removing it may drop the last other reference
    panel->removeFromParentAndCleanup(true);
    // The panel is removed first, then the flow is told the menu closed, then the tutorial hears
    // that the location was used.
    GameLogicHandler::sharedHandler()->levelCompleteMenuSelectClose();
    focus->focusLocationEventDidHandled(location);
}

} // namespace resultpanel
