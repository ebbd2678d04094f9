#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLayerColor;
class CCMenu;
class CCSprite;
}

// The short effect of a finished combination over the main scene: a light plays, the new
// item appears in it, and everything fades; it takes every tap while it plays and then
// removes itself.
class HechengEffectControl : public cc::CCNode,
                             public cc::extension::CCBSelectorResolver,
                             public cc::extension::CCBMemberVariableAssigner,
                             public cc::extension::CCNodeLoaderListener {
public:
    // The item shows this long after the start.
    static constexpr float kAvatarDelay = 0.63f;

    static HechengEffectControl* create();
    static const char* className() { return "HechengEffectControl"; }
    // "QUV_UIControl_HechengEffect.ccbi"; null, with a log line, when it cannot be read.
    static HechengEffectControl* control();

    ~HechengEffectControl() override;

    void presentEquip(int modelId);
    void startAnimation(int modelId);
    void animationComplete();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getAvatar() const { return m_Avatar; }
    cc::CCSprite* getLightSprite() const { return m_LightSprite; }
    cc::CCLayerColor* getBackground() const { return m_Background; }

private:
    LayoutMembers m_Members;
    // Not retained: children of the effect's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCLayerColor* m_Background = nullptr;
    cc::CCSprite* m_LightSprite = nullptr;
    cc::CCSprite* m_Avatar = nullptr;
};

typedef ScreenLoader<HechengEffectControl, cc::extension::CCNodeLoader> HechengEffectControlLoader;
