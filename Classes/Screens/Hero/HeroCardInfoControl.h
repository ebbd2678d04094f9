#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Screens/Hero/HeroSwitchTeamControl.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenu;
}

class CharacterAttribute;
class HeroCardReviewControl;

// The page of one fight-team hero: the review panel over a strip of the fight team. A
// sideways swipe over the page moves to the hero before or after.
class HeroCardInfoControl : public cc::CCLayer,
                            public GuideFocusObject,
                            public cc::extension::CCBSelectorResolver,
                            public cc::extension::CCBMemberVariableAssigner,
                            public cc::extension::CCNodeLoaderListener,
                            public TransitionDelegate,
                            public HeroSwitchTeamControlResponder {
public:
    static HeroCardInfoControl* create();
    static const char* className() { return "HeroCardInfoControl"; }
    // "QUV_UIControl_HeroCardInfo.ccbi"; null, with a log line, when it cannot be read.
    static HeroCardInfoControl* control();

    virtual void enableControl();
    virtual void disableControl();
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void onHeroSwithTeamSelectHero(HeroSwitchTeamControl* strip, CharacterAttribute* hero) override;

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch*, cc::CCEvent*) override {}
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;

    void updateHeroCardInfo(CharacterAttribute* hero);

    // The hero shown, as the account holds it now (a reload of the player data replaces every
    // hero object); null when the account no longer has it.
    CharacterAttribute* getHero() const;
    HeroCardReviewControl* getCardReview() const { return m_CardReview; }
    HeroSwitchTeamControl* getSwitchTeamControl() const { return m_SwitchTeamControl; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }

private:
    void enterAnimationComplete();
    void registerSwipes();

    unsigned long long m_HeroUid = 0;
    // Not retained: children of the page's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    HeroCardReviewControl* m_CardReview = nullptr;
    HeroSwitchTeamControl* m_SwitchTeamControl = nullptr;
};

typedef ScreenLoader<HeroCardInfoControl, cc::extension::CCLayerLoader> HeroCardInfoControlLoader;
