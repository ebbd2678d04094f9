#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

class RewardCell;

// One award the server holds for the player.
struct RewardCellModel {
    uint64_t uid = 0;
    // "guoguan" ladder ranking, "reinforcement" friendship points for lent heroes, "alpha" a
    // test award, anything else a general award.
    std::string type;
    int64_t createTime = 0;  // seconds since 1970
    std::string stuffType;   // "gold" shows the gold icon
    uint32_t amount = 0;
    std::string description;
};

// Told when a row's claim button is pressed.
class RewardCellResponder {
public:
    virtual ~RewardCellResponder() {}
    virtual void onRewardCellSelectAccept(RewardCell* cell) { (void)cell; }
};

// A row of the reward centre's daily list: the award's text, what it gives and its claim.
class RewardCell : public cc::extension::CCTableViewCell,
                   public cc::extension::CCBSelectorResolver,
                   public cc::extension::CCBMemberVariableAssigner,
                   public cc::extension::CCNodeLoaderListener {
public:
    static RewardCell* create();
    static const char* className() { return "RewardCell"; }
    // "QUV_UIControl_RewardCell.ccbi"; null, with a log line, when it cannot be read.
    static RewardCell* control();

    void setResponder(RewardCellResponder* responder) { m_Responder = responder; }
    void updateRewardModel(const RewardCellModel& model);
    void onAccept(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel; }
    cc::CCLabelTTF* getNumberLabel() const { return m_NumberLabel; }
    cc::CCLabelTTF* getGetLabel() const { return m_GetLabel; }
    cc::CCMenuItemImage* getAcceptMenuItem() const { return m_AcceptMenuItem; }
    cc::CCSprite* getIcon() const { return m_Icon; }

private:
    RewardCellResponder* m_Responder = nullptr;
    cc::CCLabelTTF* m_DescriptionLabel = nullptr;
    cc::CCLabelTTF* m_NumberLabel = nullptr;
    cc::CCLabelTTF* m_GetLabel = nullptr;
    cc::CCMenuItemImage* m_AcceptMenuItem = nullptr;
    cc::CCSprite* m_Icon = nullptr;
};

typedef ScreenLoader<RewardCell, cc::extension::CCNodeLoader> RewardCellLoader;
