#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "Player/GameMessageManager.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenu;
class CCMenuItemImage;
}

class BadgeControl;
class MainMenuControl;

struct MainMenuControlItem {
    enum ItemType {
        kHero = 0,
        kReward = 1,
        kEquip = 2,
        kArrangeTeam = 3,
        kMessage = 4,
        kFriend = 5,
        kJXL = 6,
    };
};

// Told which button of the main panel was tapped, and when the panel enters or leaves
// the running scene.
class MainMenuControlResponder {
public:
    virtual ~MainMenuControlResponder() {}
    virtual void onMainMenuControlSelectItem(MainMenuControl* panel, MainMenuControlItem::ItemType item) = 0;
    virtual void onMainMenuControlDidEnter(MainMenuControl*) {}
    virtual void onMainMenuControlDidExit(MainMenuControl*) {}
};

// The home group's main panel: seven buttons (heroes, rewards, equipment, arrange team,
// messages, friends, hero-collection book), four with a badge of their message count.
// It slides in from the right and out again.
class MainMenuControl : public cc::CCNode,
                        public GuideFocusObject,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener,
                        public GameMessageObserver,
                        public TransitionDelegate {
public:
    static const int kHeroGuideLocation = 15;
    static const int kJXLGuideLocation = 25;

    static MainMenuControl* create();
    static const char* className() { return "MainMenuControl"; }
    // "QUV_UIControl_MainMenu.ccbi"; null, with a log line, when it cannot be read.
    static MainMenuControl* control();

    ~MainMenuControl() override;

    void setResponder(MainMenuControlResponder* responder) { m_Responder = responder; }
    virtual void enableControl();
    virtual void disableControl();

    void onEnter() override;
    void onExit() override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void gameMessageDidChange(GameMessageType type) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }

    void onMenuItem(cc::CCObject* sender);
    // After the entry: the guide's focus nodes and the four counters asked for.
    void enterAnimationDidFinished();

    cc::CCMenu* getMenu() const { return m_Menu; }
    cc::CCMenuItemImage* itemFor(MainMenuControlItem::ItemType item) const;
    BadgeControl* getMessageBadge() const { return m_MessageBadge; }
    BadgeControl* getRewardBadge() const { return m_RewardBadge; }
    BadgeControl* getFriendBadge() const { return m_FriendBadge; }
    BadgeControl* getJXLBadge() const { return m_JXLBadge; }

private:
    MainMenuControlItem::ItemType itemTypeOf(cc::CCObject* sender) const;

    MainMenuControlResponder* m_Responder = nullptr;
    cc::CCNode* m_ContainerNode = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCMenuItemImage* m_HeroMenuItem = nullptr;
    cc::CCMenuItemImage* m_RewardMenuItem = nullptr;
    cc::CCMenuItemImage* m_EquipMenuItem = nullptr;
    cc::CCMenuItemImage* m_ArrangeTeamMenuItem = nullptr;
    cc::CCMenuItemImage* m_FriendMenuItem = nullptr;
    cc::CCMenuItemImage* m_MessageMenuItem = nullptr;
    cc::CCMenuItemImage* m_JXLMenuItem = nullptr;
    BadgeControl* m_MessageBadge = nullptr;
    BadgeControl* m_RewardBadge = nullptr;
    BadgeControl* m_FriendBadge = nullptr;
    BadgeControl* m_JXLBadge = nullptr;
};

typedef ScreenLoader<MainMenuControl, cc::extension::CCNodeLoader> MainMenuControlLoader;
