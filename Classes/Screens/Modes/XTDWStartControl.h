#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

// The hunt's start page: it asks the server for today's runs and the stamina a run costs
// while it loads, and starts a run through the flow.
class XTDWStartControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener,
                         public TransitionDelegate,
                         public NetworkTaskResponder {
public:
    static XTDWStartControl* create();
    static const char* className() { return "XTDWStartControl"; }
    // "QUV_UIControl_XTDWStart.ccbi"; null, with a log line, when it cannot be read.
    static XTDWStartControl* control();

    ~XTDWStartControl() override;

    void onStart(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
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

typedef ScreenLoader<XTDWStartControl, cc::extension::CCNodeLoader> XTDWStartControlLoader;
