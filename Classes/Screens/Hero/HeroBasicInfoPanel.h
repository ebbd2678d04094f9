#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

class CharacterAttribute;
class SliderControl;

// Told once an animated refresh has settled on the new numbers.
class HeroBasicInfoPanelResponder {
public:
    virtual ~HeroBasicInfoPanelResponder() {}
    virtual void updateValueComplete() = 0;
};

// A hero's numbers (name, evolution step, level, health, attack, defence, experience as
// text and bar), embedded in the hero popups. It previews an upgrade with blinking
// differences and animates a change from the old numbers to the new in three phases:
// the bar filled to the level's end when levels were gained, the experience, the values.
class HeroBasicInfoPanel : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener {
public:
    // The numbers on display, or those a refresh moves to.
    struct Values {
        int health = 0;
        int attack = 0;
        int defence = 0;
        int level = 0;
        int qualityLevel = 0;
        int exp = 0;
        int expNeeded = 0;
    };

    static HeroBasicInfoPanel* create();
    static const char* className() { return "HeroBasicInfoPanel"; }
    ~HeroBasicInfoPanel() override;

    void setResponder(HeroBasicInfoPanelResponder* responder) { m_Responder = responder; }

    // Shows the hero's numbers at once.
    void updateHeroInfo(CharacterAttribute* hero);
    // Moves from the numbers shown to the hero's, telling the responder at the end.
    void animateRefreshHeroInfo(CharacterAttribute* hero);
    void animateRefreshLevel();
    // The fifth argument is taken and means nothing; callers pass the quality level.
    void showPreviewValueAnimation(int health, int attack, int defence, int level, int, int exp, int expNeeded);
    void stopPreviewValueAnimation();
    void setTitleHeadersVisible(bool visible);

    const Values& getShown() const { return m_Shown; }
    const Values& getTarget() const { return m_Target; }
    // True while one of the three refresh phases runs.
    bool isRefreshing() const { return m_Phase != 0; }

    cc::CCLabelTTF* getHPLabel() const { return m_HPLabel; }
    cc::CCLabelTTF* getAttackLabel() const { return m_AttackLabel; }
    cc::CCLabelTTF* getDefenceLabel() const { return m_DefenceLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getEXPLabel() const { return m_EXPLabel; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCNode* getQualityLevel() const { return m_QualityLevel; }
    cc::CCNode* getTitleHeadersNode() const { return m_TitleHeadersNode; }
    cc::CCLabelTTF* getLevelPreviewLabel() const { return m_LevelPreviewLabel; }
    cc::CCLabelTTF* getHPPreviewLabel() const { return m_HPPreviewLabel; }
    cc::CCLabelTTF* getAttackPreviewLabel() const { return m_AttackPreviewLabel; }
    cc::CCLabelTTF* getDefencePreviewLabel() const { return m_DefencePreviewLabel; }
    SliderControl* getExpSlider() const { return m_ExpSlider; }
    SliderControl* getPreviewExpSlider() const { return m_PreviewExpSlider; }

    void onEnter() override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    void updateFullExp(float dt);
    void updateExp(float dt);
    void updateValue(float dt);
    void startAnimateCurrentLevelLabel();
    void startAnimatePreviewLevelLabel();

private:
    // The progress of the phase running, grown by 1.5 per second; the value between s and e.
    int stepValue(int start, int end) const;
    void showExp(int exp, int expNeeded);
    void startPhase(int phase);

    HeroBasicInfoPanelResponder* m_Responder = nullptr;
    // Not retained: children of the panel's own tree.
    cc::CCSprite* m_Background = nullptr;
    cc::CCLabelTTF* m_HPLabel = nullptr;
    cc::CCLabelTTF* m_AttackLabel = nullptr;
    cc::CCLabelTTF* m_DefenceLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_EXPLabel = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCNode* m_QualityLevel = nullptr;
    cc::CCNode* m_TitleHeadersNode = nullptr;
    SliderControl* m_ExpSlider = nullptr;
    cc::CCNode* m_ExpSliderPlaceholder = nullptr;
    cc::CCLabelTTF* m_LevelPreviewLabel = nullptr;
    cc::CCLabelTTF* m_HPPreviewLabel = nullptr;
    cc::CCLabelTTF* m_AttackPreviewLabel = nullptr;
    cc::CCLabelTTF* m_DefencePreviewLabel = nullptr;
    SliderControl* m_PreviewExpSlider = nullptr;
    Values m_Shown;
    Values m_Target;
    // Kept per panel, so that two panels animating at once do not share a clock.
    float m_Progress = 0.0f;
    int m_Phase = 0;
};

typedef ScreenLoader<HeroBasicInfoPanel, cc::extension::CCNodeLoader> HeroBasicInfoPanelLoader;
