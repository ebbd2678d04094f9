#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenuItemImage;
}

class SystemMenuControl;

struct SystemMenuItem {
    // The buttons' tags in the layout.
    enum ItemType {
        kHome = 1,
        kCampaign = 2,
        kFriends = 3,
        kShop = 4,
        kManual = 5,
        kSettings = 6,
        kArena = 7,
        kDailyTasks = 8,
    };
};

// Told which button of the system bar was tapped.
class SystemMenuResponder {
public:
    virtual ~SystemMenuResponder() {}
    virtual void onSystemMenuItem(SystemMenuControl* bar, SystemMenuItem::ItemType item) = 0;
};

// The home menu's bar of eight buttons, each face built by the sprite factory from its
// tag, the tapped one shown selected.
class SystemMenuControl : public cc::CCNode,
                          public GuideFocusObject,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener {
public:
    static SystemMenuControl* create();
    static const char* className() { return "SystemMenuControl"; }

    void setResponder(SystemMenuResponder* responder) { m_Responder = responder; }
    // Selects every button tagged with the item and unselects the others.
    void hightMenuItem(SystemMenuItem::ItemType item);
    int getLastTappedItem() const { return m_LastTapped; }

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void onSystemPanelItem(cc::CCObject* sender);

    cc::CCNode* getPanelMenu() const { return m_PanelMenu; }
    // The button of the item, or null.
    cc::CCMenuItemImage* itemFor(SystemMenuItem::ItemType item) const;

private:
    SystemMenuResponder* m_Responder = nullptr;
    int m_LastTapped = 0;
    cc::CCNode* m_PanelMenu = nullptr;
};

typedef ScreenLoader<SystemMenuControl, cc::extension::CCNodeLoader> SystemMenuControlLoader;
