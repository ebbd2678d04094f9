#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

// The level-up popup: a light rises for 1.8 s, then the panel shows the new level and the
// ingots granted for it. Taps anywhere else are swallowed; its confirm button, asked
// before every other menu, removes it.
class PlayerUpgradeRewardControl : public cc::CCLayer,
                                   public cc::extension::CCBSelectorResolver,
                                   public cc::extension::CCBMemberVariableAssigner,
                                   public cc::extension::CCNodeLoaderListener {
public:
    static constexpr float kRiseTime = 1.8f;
    static constexpr float kRiseHeights = 7.0f;  // the light rises by this many of its heights
    static constexpr float kFadeDelay = 1.5f;
    static constexpr float kFadeTime = 0.3f;
    static const int kConfirmMenuPriority = -1000;
    static const int kShownZOrder = 100;

    static PlayerUpgradeRewardControl* create();
    static const char* className() { return "PlayerUpgradeRewardControl"; }
    // "QUV_UIControl_PlayerUpgradeReward.ccbi"; null, with a log line, when it cannot be read.
    static PlayerUpgradeRewardControl* control();

    void updateReward(int ingots, int level);
    // Over everything on the main scene.
    void show();

    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getYuanbaoLabel() const { return m_YuanbaoLabel; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }
    cc::CCSprite* getMainBody() const { return m_MainBody; }
    cc::CCSprite* getEffectSprite() const { return m_EffectSprite; }

private:
    template <class T>
    T* member(const char* name) const;
    void startAnimation(float);
    void upgradeAnimationComplete();

    // Every member the layout names, by name; not retained, all are the popup's own.
    std::map<std::string, cc::CCNode*> m_Members;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_YuanbaoLabel = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCSprite* m_MainBody = nullptr;
    cc::CCSprite* m_EffectSprite = nullptr;
};

typedef ScreenLoader<PlayerUpgradeRewardControl, cc::extension::CCLayerLoader> PlayerUpgradeRewardControlLoader;
