#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "Screens/Campaign/LevelInfoModel.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

class CardSmallControl;
struct AwardTable;

// One stage of the stage list: its name, featured character, today's count against the
// daily limit, the copper and the first item it may give, and its pass or perfect stamp.
class LevelInfoControl : public cc::extension::CCTableViewCell,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static LevelInfoControl* create();
    static const char* className() { return "LevelInfoControl"; }
    // "QUV_UIControl_LevelInfo.ccbi"; null, with a log line, when it cannot be read.
    static LevelInfoControl* control();

    // Shows the row (a copy is kept).
    void updateLevelInfo(const LevelInfoModel& row);
    const LevelInfoModel& getModel() const { return m_Model; }

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode*, cc::extension::CCNodeLoader*) override {}

    cc::CCLabelTTF* getStageNameLabel() const { return m_StageNameLabel; }
    cc::CCLabelTTF* getChallengeTimesLabel() const { return m_StageChallengeTimesLabel; }
    cc::CCSprite* getBackground() const { return m_Background; }
    cc::CCLabelTTF* getCopperRewardLabel() const { return m_CopperRewardLabel; }
    cc::CCLabelTTF* getNPCRewardLabel() const { return m_NPCRewardLabel; }
    cc::CCLabelTTF* getNPCRewardTitleLabel() const { return m_NPCRewardTitleLabel; }
    cc::CCSprite* getPassResultSprite() const { return m_PassResultSprite; }
    CardSmallControl* getAvatarCard() const { return m_AvatarCard; }

private:
    void updateRewardLabel(const AwardTable& table);

    LevelInfoModel m_Model;
    // Not retained: children of the cell's own tree.
    cc::CCLabelTTF* m_StageNameLabel = nullptr;
    cc::CCLabelTTF* m_StageChallengeTimesLabel = nullptr;
    cc::CCSprite* m_Background = nullptr;
    cc::CCLabelTTF* m_CopperRewardLabel = nullptr;
    cc::CCLabelTTF* m_NPCRewardLabel = nullptr;
    cc::CCLabelTTF* m_NPCRewardTitleLabel = nullptr;
    cc::CCSprite* m_PassResultSprite = nullptr;
    CardSmallControl* m_AvatarCard = nullptr;
};

typedef ScreenLoader<LevelInfoControl, cc::extension::CCNodeLoader> LevelInfoControlLoader;
