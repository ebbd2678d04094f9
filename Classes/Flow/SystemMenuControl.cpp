/*
 * Builds the system bar from its layout. The panel menu is bound by name, and once loading
 * finishes each image item gets its faces from the sprite factory by tag; a guided button also
 * gets a focus node registered at its guide location. A tap is ignored while the guide blocks that
 * button; otherwise the tag is remembered, the responder is told, and the guide location is marked
 * handled. itemFor and hightMenuItem find buttons by walking the panel's children and comparing
 * tags.
 */
#include "Flow/SystemMenuControl.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "Flow/GuideManager.h"
#include "menu_nodes/CCMenuItem.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/MenuItemButton.h"

using namespace cc;

namespace {

// The guide location of a button, 0 for none; the arena's and the daily tasks' only
// while their tutorial runs.
int guideLocationOf(int item)
{
    switch (item) {
    case SystemMenuItem::kHome:
        return 1;
    case SystemMenuItem::kCampaign:
        return 2;
    case SystemMenuItem::kShop:
        return 3;
    case SystemMenuItem::kArena:
        return GuideManager::isInJWCGuide() ? 24 : 0;
    case SystemMenuItem::kDailyTasks:
        return GuideManager::isInDailyTaskGuide() ? 22 : 0;
    default:
        return 0;
    }
}

} // namespace

SystemMenuControl* SystemMenuControl::create() { return createNode<SystemMenuControl>(); }

SEL_MenuHandler SystemMenuControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    return target == this && std::strcmp(name, "onSystemPanelItem:") == 0
               ? menu_selector(SystemMenuControl::onSystemPanelItem)
               : nullptr;
}

SEL_CCControlHandler SystemMenuControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool SystemMenuControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_PanelMenu", node, m_PanelMenu);
    return true;
}

void SystemMenuControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    CCArray* buttons = m_PanelMenu ? m_PanelMenu->getChildren() : nullptr;
    for (unsigned int i = 0; buttons && i < buttons->count(); ++i) {
        CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(buttons->objectAtIndex(i));
        if (!item)
            continue;
        // Buttons keep their size when pressed; plain image items are left as they are.
        if (MenuItemButton* button = dynamic_cast<MenuItemButton*>(item))
            button->setShouldZoomWhenSelected(false);
        const int tag = item->getTag();
        if (CCSprite* face = CustomSprites::systemButtonSprite(tag))
            item->setNormalImage(face);
        if (CCSprite* face = CustomSprites::systemButtonHighlightedSprite(tag))
            item->setSelectedImage(face);
        // A location of 0 skips registration, so those buttons take no guide focus.
        if (const int location = guideLocationOf(tag))
            registerFocusNodeForLoationType(item->getNormalImage(), location);
    }
}

CCMenuItemImage* SystemMenuControl::itemFor(SystemMenuItem::ItemType item) const
{
    CCArray* buttons = m_PanelMenu ? m_PanelMenu->getChildren() : nullptr;
    for (unsigned int i = 0; buttons && i < buttons->count(); ++i) {
        CCMenuItemImage* button = dynamic_cast<CCMenuItemImage*>(buttons->objectAtIndex(i));
        // When tags repeat, the first match in child order wins.
        if (button && button->getTag() == item)
            return button;
    }
    return nullptr;
}

void SystemMenuControl::hightMenuItem(SystemMenuItem::ItemType item)
{
    CCArray* buttons = m_PanelMenu ? m_PanelMenu->getChildren() : nullptr;
    for (unsigned int i = 0; buttons && i < buttons->count(); ++i) {
        // Any menu item matches here, not only image items, so every child with a tag is selected
        // or unselected.
        CCMenuItem* button = dynamic_cast<CCMenuItem*>(buttons->objectAtIndex(i));
        if (!button)
            continue;
        if (button->getTag() == item)
            button->selected();
        else
            button->unselected();
    }
}

void SystemMenuControl::onSystemPanelItem(CCObject* sender)
{
    CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(sender);
    // The guide check uses the normal image, the same node registered in onNodeLoaded.
    if (!item || shouldIgnoreNodeEvent(item->getNormalImage()))
        return;
    // Held by a reference so that the responder may remove the bar from its parent without
    // destroying it before the guide call below.
    CCRefPtr<SystemMenuControl> hold(this);
    // The location is read before the responder runs, since the responder may change the guide
    // state.
    const int location = getFocusNodeLocationType(item->getNormalImage());
    m_LastTapped = item->getTag();
    if (m_Responder)
        m_Responder->onSystemMenuItem(this, static_cast<SystemMenuItem::ItemType>(m_LastTapped));
    focusLocationEventDidHandled(location);
}
