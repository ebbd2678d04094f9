#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenu;
class CCSprite;
}

class CardLargeControl;

// One new hero presented over the whole screen: a gathering, the large card flying in,
// an appearing light and a burst; a tap once it has all played ends it and lets the
// summoning accept draws again.
class ZhaomuEffectControl : public cc::CCNode,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener {
public:
    static ZhaomuEffectControl* create();
    static const char* className() { return "ZhaomuEffectControl"; }
    // "QUV_UIControl_ZhaomuEffect.ccbi", which embeds a large card; null, with a log line,
    // when it cannot be read.
    static ZhaomuEffectControl* control();

    ~ZhaomuEffectControl() override;

    // Adds the effect to the main scene and starts it.
    void presentHero(int modelId);
    void startAnimationForHero(int modelId);
    void animationComplete();
    void onBlankMenuItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    bool isFinished() const { return m_Finished; }
    cc::CCSprite* getJuqiSprite() const { return m_JuqiSprite; }
    cc::CCSprite* getLightSprite() const { return m_LightSprite; }
    CardLargeControl* getAvatarCard() const { return m_AvatarCard; }
    cc::CCNode* getContainer() const { return m_Container; }

private:
    LayoutMembers m_Members;
    // Not retained: children of the effect's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCSprite* m_JuqiSprite = nullptr;
    cc::CCSprite* m_LightSprite = nullptr;
    CardLargeControl* m_AvatarCard = nullptr;
    cc::CCSprite* m_Background = nullptr;
    cc::CCNode* m_Container = nullptr;
    bool m_Finished = false;
};

typedef ScreenLoader<ZhaomuEffectControl, cc::extension::CCNodeLoader> ZhaomuEffectControlLoader;
