#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "Network/AlertControlResponder.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItemImage;
}

// The shop hub of the system bar: summoning, the brocade bags and the copper draw, each
// pushed as its own panel; recharge is not open and the activity entry does nothing.
class ShopControl : public cc::CCNode,
                    public cc::extension::CCBSelectorResolver,
                    public cc::extension::CCBMemberVariableAssigner,
                    public cc::extension::CCNodeLoaderListener,
                    public AlertControlResponder,
                    public TransitionDelegate,
                    public GuideFocusObject {
public:
    enum { kGuideSummoning = 9 };

    static ShopControl* create();
    static const char* className() { return "ShopControl"; }
    // "QUV_UIControl_Shop.ccbi"; null, with a log line, when it cannot be read.
    static ShopControl* control();

    void onMenuItem(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void onDropdownAnimationFinished();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode*, cc::extension::CCNodeLoader*) override {}

    cc::CCMenuItemImage* getActivityMenuItem() const { return m_ActivityMenuItem; }
    cc::CCMenuItemImage* getDianjiangMenuItem() const { return m_DianjiangMenuItem; }
    cc::CCMenuItemImage* getTalvekMenuItem() const { return m_TalvekMenuItem; }
    cc::CCMenuItemImage* getZhaocaiMenuItem() const { return m_ZhaocaiMenuItem; }
    cc::CCMenuItemImage* getRechargeMenuItem() const { return m_RechargeMenuItem; }

private:
    // Not retained: children of the panel's own tree.
    cc::CCMenuItemImage* m_ActivityMenuItem = nullptr;
    cc::CCMenuItemImage* m_DianjiangMenuItem = nullptr;
    cc::CCMenuItemImage* m_TalvekMenuItem = nullptr;
    cc::CCMenuItemImage* m_ZhaocaiMenuItem = nullptr;
    cc::CCMenuItemImage* m_RechargeMenuItem = nullptr;
};

typedef ScreenLoader<ShopControl, cc::extension::CCNodeLoader> ShopControlLoader;
