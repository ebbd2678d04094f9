#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class AchievementCell;

// The achievement kinds: 1 sign-in days, 2 player level, 3 chapter clear, 4 arena rank.
typedef int AchievementType;

// One award of an achievement kind.
struct AchievementCellModel {
    // Goods: 1 hero, 2 hero soul, 3 equipment, 4 equipment piece (id the model), 5 pills,
    // 6 ingots, 7 copper, 8 talvek orders.
    struct Item {
        uint64_t type = 0;
        uint64_t id = 0;
        uint64_t num = 0;
    };
    std::string status;  // "canget", "got", or not reached yet
    AchievementType kind = 0;
    uint64_t days = 0;
    uint64_t level = 0;
    uint64_t chapter = 0;
    uint64_t rank = 0;
    std::vector<Item> items;
};

// Told when a row's claim button is pressed.
class AchievementCellResponder {
public:
    virtual ~AchievementCellResponder() {}
    virtual void onAchievementCellSelectAccept(AchievementCell* cell) { (void)cell; }
};

// A row of an achievement list: the condition, up to two goods and the claim button.
class AchievementCell : public cc::extension::CCTableViewCell,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener {
public:
    static AchievementCell* create();
    static const char* className() { return "AchievementCell"; }
    // "QUV_UIControl_AchievementCell.ccbi"; null, with a log line, when it cannot be read.
    static AchievementCell* control();

    // The name of the chapter with the id, or "".
    static std::string chapterName(uint64_t chapter);

    void setResponder(AchievementCellResponder* responder) { m_Responder = responder; }
    void updateAchievementModel(const AchievementCellModel& model);
    void onAccept(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel; }
    cc::CCMenuItemImage* getAcceptMenuItem() const { return m_AcceptMenuItem; }
    cc::CCNode* getStatusSprite() const { return m_StatusSprite.get(); }
    cc::CCMenuItemImage* getGoodsButton(int slot) const { return m_GoodsButtons[slot]; }
    cc::CCLabelTTF* getGoodsName(int slot) const { return m_GoodsNames[slot]; }
    cc::CCLabelTTF* getGoodsNumber(int slot) const { return m_GoodsNumbers[slot]; }

private:
    AchievementCellResponder* m_Responder = nullptr;
    cc::CCRefPtr<cc::CCNode> m_StatusSprite;
    cc::CCLabelTTF* m_DescriptionLabel = nullptr;
    cc::CCMenuItemImage* m_AcceptMenuItem = nullptr;
    cc::CCMenuItemImage* m_GoodsButtons[2] = {};
    cc::CCLabelTTF* m_GoodsNames[2] = {};
    cc::CCLabelTTF* m_GoodsNumbers[2] = {};
};

typedef ScreenLoader<AchievementCell, cc::extension::CCNodeLoader> AchievementCellLoader;
