#pragma once

#include <cstdint>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Modes/GGZJSliderControl.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

class CardSmallControl;
struct MissionRushTable;

// The ladder's start page while tries are left: the next level, the points held, the
// levels passed and the tries left, the wave group's leader, and two sliders that buy an
// attack and a defence bonus for the next level with ladder points.
class GGZJStartControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener,
                         public GGZJSliderResponder,
                         public NetworkTaskResponder,
                         public TransitionDelegate {
public:
    static GGZJStartControl* create();
    static const char* className() { return "GGZJStartControl"; }
    // "QUV_UIControl_GGZJStart.ccbi"; null, with a log line, when it cannot be read.
    static GGZJStartControl* control();
    static GGZJSliderControl* createSpecialSliderControl();
    // The price in ladder points of a bonus percent.
    static int getBuffPointCost(int percent);

    // Whether the chosen bonuses can be paid; when not, the sliders go back and an alert
    // says so. Nothing is spent here: the flow spends once the server accepts the start.
    bool applyBuff();
    void showStartNode();

    void onStart(cc::CCObject* sender);
    void onRank(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void ggzjSliderDidSetSegmentValue(GGZJSliderControl* slider) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getPassedLevelCountLabel() const { return m_PassedLevelCountLabel; }
    cc::CCLabelTTF* getScoreLabel() const { return m_ScoreLabel; }
    cc::CCLabelTTF* getLevelTitleLabel() const { return m_LevelTitleLabel; }
    cc::CCLabelTTF* getBuffCostHintLabel() const { return m_BuffCostHintLabel; }
    cc::CCLabelTTF* getRemainTokenCountLabel() const { return m_RemainTokenCountLabel; }
    CardSmallControl* getAvatar() const { return m_Avatar; }
    cc::CCMenuItemImage* getStartMenuItem() const { return m_StartMenuItem; }
    cc::CCMenuItemImage* getRankMenuItem() const { return m_RankMenuItem; }
    GGZJSliderControl* getAttackSlider() const { return m_AttackSlider; }
    GGZJSliderControl* getDefenceSlider() const { return m_DefenceSlider; }

private:
    // The price of the two sliders' bonuses together.
    int64_t chosenPrice() const;

    cc::CCSprite* m_MissionChapter = nullptr;
    cc::CCLabelTTF* m_PassedLevelCountLabel = nullptr;
    cc::CCLabelTTF* m_ScoreLabel = nullptr;
    cc::CCLabelTTF* m_LevelTitleLabel = nullptr;
    cc::CCLabelTTF* m_BuffCostHintLabel = nullptr;
    cc::CCLabelTTF* m_RemainTokenCountLabel = nullptr;
    CardSmallControl* m_Avatar = nullptr;
    cc::CCMenuItemImage* m_StartMenuItem = nullptr;
    cc::CCMenuItemImage* m_RankMenuItem = nullptr;
    cc::CCNode* m_AttackBuffPlaceholder = nullptr;
    cc::CCNode* m_DefenceBuffPlaceholder = nullptr;
    GGZJSliderControl* m_AttackSlider = nullptr;
    GGZJSliderControl* m_DefenceSlider = nullptr;
    const MissionRushTable* m_RushTable = nullptr;
};

typedef ScreenLoader<GGZJStartControl, cc::extension::CCNodeLoader> GGZJStartControlLoader;
