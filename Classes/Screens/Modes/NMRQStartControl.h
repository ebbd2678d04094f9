#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

// Today's invasion as the server told the hub.
struct NMRQStartControlModel {
    int finishedRuns = 0;
    int allowedRuns = 0;
    int staminaCost = 0;
};

// The invasion's start page: today's runs and the stamina a run costs. The server decides
// whether a run may start, so the page checks nothing itself.
class NMRQStartControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener,
                         public TransitionDelegate {
public:
    static NMRQStartControl* create();
    static const char* className() { return "NMRQStartControl"; }
    // "QUV_UIControl_NMRQStart.ccbi"; null, with a log line, when it cannot be read.
    static NMRQStartControl* control();

    void updateNMRQ(const NMRQStartControlModel& model);
    void onStart(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getCountLabel() const { return m_CountLabel; }
    cc::CCLabelTTF* getTiliLabel() const { return m_TiliLabel; }
    cc::CCMenuItemImage* getStartMenuItem() const { return m_StartMenuItem; }

private:
    cc::CCLabelTTF* m_CountLabel = nullptr;
    cc::CCLabelTTF* m_TiliLabel = nullptr;
    cc::CCMenuItemImage* m_StartMenuItem = nullptr;
};

typedef ScreenLoader<NMRQStartControl, cc::extension::CCNodeLoader> NMRQStartControlLoader;
