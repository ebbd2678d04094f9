#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Screens/ServerList.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class NetworkTaskResult;

// What the invasion's and the hunt's start pages share: today's runs and the stamina a run
// costs, a start button that asks the flow for a run (the server decides whether one may
// start), a return button, and the home menu's drop-down and draw-up. Today's runs are
// asked again while the page is on whenever the player record is fetched again: a run
// opened with its answer lost may have counted.
class ModeStartPage : public cc::CCNode,
                      public cc::extension::CCBSelectorResolver,
                      public cc::extension::CCBMemberVariableAssigner,
                      public cc::extension::CCNodeLoaderListener,
                      public TransitionDelegate {
public:
    // Both labels: the runs as "finished/allowed", the stamina in decimal.
    void showRuns(int finished, int allowed, int stamina);
    virtual void onStart(cc::CCObject* sender) = 0;
    void onReturn(cc::CCObject* sender);
    void onEnter() override;
    void onExit() override;

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    // The labels empty, the start button's face.
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getCountLabel() const { return m_CountLabel; }
    cc::CCLabelTTF* getTiliLabel() const { return m_TiliLabel; }
    cc::CCMenuItemImage* getStartMenuItem() const { return m_StartMenuItem; }
    const ServerList& getToday() const { return m_Today; }

protected:
    // Asks the server for today's runs.
    virtual void askToday() = 0;
    // Today's runs shown from the state reply (the runs under "times", the stamina under
    // "powers"); false, showing nothing, for a refusal or a reply that cannot be read.
    bool showToday(const NetworkTaskResult* result, const char* what);

    ServerList m_Today{[this] { askToday(); }};

private:
    void start(cc::CCObject* sender) { onStart(sender); }

    cc::CCLabelTTF* m_CountLabel = nullptr;
    cc::CCLabelTTF* m_TiliLabel = nullptr;
    cc::CCMenuItemImage* m_StartMenuItem = nullptr;
};
