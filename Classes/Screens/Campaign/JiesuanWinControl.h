#pragma once

#include <string>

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
class CCMenu;
class CCMenuItemImage;
}

class JiesuanModel;
class SliderControl;

// The victory panel of a campaign stage: the stamp (passed or perfect), the copper of the
// battle and of the stage, the prestige won, the level with a prestige bar towards the
// next, the battle power and a card per reward slot. Confirming it hands back to the flow.
class JiesuanWinControl : public cc::CCNode,
                          public cc::extension::CCBSelectorResolver,
                          public cc::extension::CCBMemberVariableAssigner,
                          public cc::extension::CCNodeLoaderListener,
                          public GuideFocusObject {
public:
    static const GuideLocationType kConfirmGuideLocation = 8;

    static JiesuanWinControl* create();
    static const char* className() { return "JiesuanWinControl"; }
    // "QUV_UIControl_Jiesuan_Win.ccbi"; null, with a log line, when it cannot be read.
    static JiesuanWinControl* control();

    void updateJiesuan(JiesuanModel& settlement);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    cc::CCLabelTTF* getTongguanTimeLabel() const { return m_TongguanTimeLabel; }
    cc::CCLabelTTF* getWujiangNumLabel() const { return m_WujiangNumLabel; }
    cc::CCLabelTTF* getTongqianGetInBattleLabel() const { return m_TongqianGetInBattleLabel; }
    cc::CCLabelTTF* getTongqianGetAfterBattleLabel() const { return m_TongqianGetAfterBattleLabel; }
    cc::CCLabelTTF* getWeiwangLabel() const { return m_WeiwangLabel; }
    cc::CCLabelTTF* getPlayerLevelLabel() const { return m_PlayerLevelLabel; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }
    cc::CCNode* getStatusPerfect() const { return m_StatusPerfect; }
    cc::CCNode* getStatusPass() const { return m_StatusPass; }
    SliderControl* getPrestigeBar() const { return m_ExpSlider; }
    cc::CCMenu* getItemMenu() const { return m_ItemMenu; }
    cc::CCNode* getLabelNode() const { return m_LabelNode; }

private:
    void fillRewardSlots(const JiesuanModel& settlement);

    // Not retained: all are the panel's own descendants.
    cc::CCLayer* m_BackgroundLayer = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::CCLabelTTF* m_TongguanTimeLabel = nullptr;
    cc::CCLabelTTF* m_WujiangNumLabel = nullptr;
    cc::CCLabelTTF* m_TongqianGetInBattleLabel = nullptr;
    cc::CCLabelTTF* m_TongqianGetAfterBattleLabel = nullptr;
    cc::CCLabelTTF* m_WeiwangLabel = nullptr;
    cc::CCLabelTTF* m_PlayerLevelLabel = nullptr;
    SliderControl* m_ExpSlider = nullptr;
    cc::CCNode* m_ExpSliderPlaceholder = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
    cc::CCNode* m_ItemRewardFrame = nullptr;
    cc::CCMenu* m_ItemMenu = nullptr;
    cc::CCNode* m_LabelNode = nullptr;
    cc::CCNode* m_StatusPerfect = nullptr;
    cc::CCNode* m_StatusPass = nullptr;
    std::string m_Message;
    int m_Youqingdian = 0;  // friendship points won
};

typedef ScreenLoader<JiesuanWinControl, cc::extension::CCNodeLoader> JiesuanWinControlLoader;
