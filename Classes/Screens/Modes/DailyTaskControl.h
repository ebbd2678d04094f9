#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItemImage;
}

// The daily modes hub: the ladder, the invasion and the hunt, each gated by the player's
// level. The ladder and the invasion fetch today's state before their page opens; the
// hunt's page fetches its own.
class DailyTaskControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener,
                         public GuideFocusObject,
                         public TransitionDelegate,
                         public NetworkTaskResponder {
public:
    enum { kGuideLadder = 23, kGuideInvasion = 27, kGuideHunt = 28 };

    static DailyTaskControl* create();
    static const char* className() { return "DailyTaskControl"; }
    // "QUV_UIControl_DailyTask.ccbi"; null, with a log line, when it cannot be read.
    static DailyTaskControl* control();
    // The ladder's page on the home menu: the start page while tries are left, else the summary.
    static void enterGGZJ();

    ~DailyTaskControl() override;

    void onGGZJ(cc::CCObject* sender);
    void onNMRQ(cc::CCObject* sender);
    void onXTDW(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getGGZJMenuItem() const { return m_GGZJMenuItem; }
    cc::CCMenuItemImage* getNMRQMenuItem() const { return m_NMRQMenuItem; }
    cc::CCMenuItemImage* getXTDWMenuItem() const { return m_XTDWMenuItem; }

private:
    void delayForGuide();

    cc::CCMenuItemImage* m_GGZJMenuItem = nullptr;
    cc::CCMenuItemImage* m_NMRQMenuItem = nullptr;
    cc::CCMenuItemImage* m_XTDWMenuItem = nullptr;
};

typedef ScreenLoader<DailyTaskControl, cc::extension::CCNodeLoader> DailyTaskControlLoader;
