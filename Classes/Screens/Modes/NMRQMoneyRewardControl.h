/*
 * Declares the invasion copper popup: a layer that claims touches, is a guide focus object, and
 * binds its layout through the callbacks and loader typedef below.
 */
#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

// The copper an invasion won, over everything; closing it goes home to the daily hub.
class NMRQMoneyRewardControl : public cc::CCLayer,
                               public GuideFocusObject,
                               public cc::extension::CCBSelectorResolver,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener {
public:
    // The close button's menu is set to one below this value so that it is served first.
    static constexpr int kTouchPriority = -130;

    static NMRQMoneyRewardControl* create();
    static const char* className() { return "NMRQMoneyRewardControl"; }
    // "QUV_UIControl_NMRQMoneyRewardControl.ccbi"; null, with a log line, when it cannot be read.
    static NMRQMoneyRewardControl* control();

    // Runs the base layer init, then sets up touches at kTouchPriority.
    bool init() override;
    // Claims every touch that reaches it.
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    // Shows the amount and adds the popup to the main scene.
    void showReward(unsigned long long copper);
    // Tells the flow the invasion result is closed, then removes the popup.
    void onClose(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getCopperLabel() const { return m_CopperLabel; }
    cc::CCMenuItemImage* getCloseButtonMenuItem() const { return m_CloseButtonMenuItem; }

private:
    cc::CCSprite* m_Body = nullptr;
    cc::CCMenuItemImage* m_CloseButtonMenuItem = nullptr;
    cc::CCLabelTTF* m_CopperLabel = nullptr;
};

// The loader the layout reader uses for the "NMRQMoneyRewardControl" class, built on the layer
// loader.
typedef ScreenLoader<NMRQMoneyRewardControl, cc::extension::CCLayerLoader> NMRQMoneyRewardControlLoader;
