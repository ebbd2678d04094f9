#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCLayer;
class CCMenuItemImage;
}

// The defeat panel of a campaign stage: why the battle was lost and the battle power,
// with shortcuts to the hero and the equipment pages. Confirming it hands back to the flow.
class JiesuanLoseControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public GuideFocusObject {
public:
    static const GuideLocationType kConfirmGuideLocation = 7;
    // The reasons the flow passes.
    static const int kReasonAllHeroesDead = 0;
    static const int kReasonTimeLimit = 1;

    static JiesuanLoseControl* create();
    static const char* className() { return "JiesuanLoseControl"; }
    // "QUV_UIControl_Jiesuan_Lose.ccbi"; null, with a log line, when it cannot be read.
    static JiesuanLoseControl* control();

    // Any other reason shows no reason at all.
    void updateJiesuan(int reason, unsigned long long battlePower);

    void onConfirm(cc::CCObject* sender);
    void onWujiang(cc::CCObject* sender);
    void onZhuangbei(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCLabelTTF* getFailReasonLabel() const { return m_FailReasonLabel; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }

private:
    // Not retained: all are the panel's own descendants.
    cc::CCLayer* m_BackgroundLayer = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCLabelTTF* m_FailReasonLabel = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
};

typedef ScreenLoader<JiesuanLoseControl, cc::extension::CCNodeLoader> JiesuanLoseControlLoader;
