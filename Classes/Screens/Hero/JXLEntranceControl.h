#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Screens/Hero/JXLGroup.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItemImage;
}

class BadgeControl;

// The collection book's entrance: the two volumes' buttons with badges counting the
// groups that can be activated; the second volume only once its feature is open.
class JXLEntranceControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public TransitionDelegate {
public:
    static JXLEntranceControl* create();
    static const char* className() { return "JXLEntranceControl"; }
    // "QUV_UIControl_JXLEntrance.ccbi"; null, with a log line, when it cannot be read.
    static JXLEntranceControl* control();

    // Pushes the volume's page on the home menu.
    void showJXL(JXLEntranceType volume);
    void updateCount();

    void onHMZL(cc::CCObject* sender);
    void onQXGJ(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    BadgeControl* getQXGJBadge() const { return m_QXGJBadge; }
    BadgeControl* getHMZLBadge() const { return m_HMZLBadge; }
    cc::CCMenuItemImage* getHMZLMenuItem() const { return m_HMZLMenuItem; }
    cc::CCMenuItemImage* getQXGJMenuItem() const { return m_QXGJMenuItem; }

private:
    // Not retained: the badges sit on the items' images.
    BadgeControl* m_QXGJBadge = nullptr;
    BadgeControl* m_HMZLBadge = nullptr;
    cc::CCMenuItemImage* m_HMZLMenuItem = nullptr;
    cc::CCMenuItemImage* m_QXGJMenuItem = nullptr;
};

typedef ScreenLoader<JXLEntranceControl, cc::extension::CCNodeLoader> JXLEntranceControlLoader;
