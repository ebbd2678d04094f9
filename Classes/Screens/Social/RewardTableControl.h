/*
 * Declares the reward panel as a layout-loaded node that is also its own table's data source and
 * delegate, and the listener for reward cells, for the achievement table, for network replies and
 * for transitions. The layout reader binds the tabs, entries and placeholders by name, and then
 * onNodeLoaded runs. m_DailyList is built with a callback that runs askAwards, so the daily awards
 * are requested through that list. The per-kind arrays share one index, from 0 to kKindCount - 1,
 * which picks the entry, badge and count of one kind.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Social/AchievementTableControl.h"
#include "Screens/Social/RewardCell.h"
#include "Screens/ServerList.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItemImage;
}

class BadgeControl;

namespace Json {
class Value;
}

// The reward centre of the home menu: the daily awards the server holds, and the four
// achievement entries with their counts of awards ready to claim.
class RewardTableControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener,
                           public cc::extension::CCTableViewDataSource,
                           public cc::extension::CCTableViewDelegate,
                           public RewardCellResponder,
                           public NetworkTaskResponder,
                           public AchievementTableControlResponder,
                           public TransitionDelegate {
public:
    // Size of m_Entries, m_Badges and m_Counts. Every kind index used with them must lie in 0 to
    // 3.
    enum { kKindCount = 4 };

    static RewardTableControl* create();
    static const char* className() { return "RewardTableControl"; }
    // "QUV_UIControl_RewardTable.ccbi"; null, with a log line, when it cannot be read.
    static RewardTableControl* control();

    // An award as its row reads, at the time now (seconds since 1970), in local time.
    static RewardCellModel modelOf(const Json::Value& award, int64_t now);

    ~RewardTableControl() override;

    void onEnter() override;
    void onExit() override;
    void onRewardCellSelectAccept(RewardCell* cell) override;
    void onAchievementTableClose() override;
    void highlightTab(cc::CCMenuItemImage* tab);
    void onTab(cc::CCObject* sender);
    void onAchievementEntry(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    const std::vector<RewardCellModel>& getAwards() const { return m_Awards; }
    // kind must be 0 to kKindCount - 1; no check is made here.
    uint64_t getAwardCount(int kind) const { return m_Counts[kind]; }
    // Null for any kind whose badge was never set, since the array starts zeroed.
    BadgeControl* getBadge(int kind) const { return m_Badges[kind]; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    cc::CCNode* getAchievementNode() const { return m_ChengJiuNode.get(); }
    cc::CCNode* getTitleBackground() const { return m_TitleBackground.get(); }
    cc::CCMenuItemImage* getDailyTab() const { return m_TabDaily.get(); }
    cc::CCMenuItemImage* getAchievementTab() const { return m_TabAchievement.get(); }
    // Same kind range as getAwardCount.
    cc::CCMenuItemImage* getEntry(int kind) const { return m_Entries[kind].get(); }
    const ServerList& getDailyList() const { return m_DailyList; }

private:
    // Run by m_DailyList through the callback it is built with.
    void askAwards();

    cc::CCRefPtr<cc::CCNode> m_TablePlaceholder;
    cc::CCRefPtr<cc::CCMenuItemImage> m_TabDaily;
    cc::CCRefPtr<cc::CCMenuItemImage> m_TabAchievement;
    cc::CCRefPtr<cc::CCNode> m_TitleBackground;
    cc::CCRefPtr<cc::CCNode> m_ChengJiuNode;
    // Sign-in, level, chapter clear, arena rank.
    cc::CCRefPtr<cc::CCMenuItemImage> m_Entries[kKindCount];
    // Raw pointers, unlike the ref-counted entries. They are zero-initialized, so an unset kind
    // reads null.
    BadgeControl* m_Badges[kKindCount] = {};
    // Every kind's count starts at zero.
    uint64_t m_Counts[kKindCount] = {};
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    std::vector<RewardCellModel> m_Awards;
    // Its callback captures this. As the last member, it is built after everything askAwards may
    // touch and destroyed before any of it.
    ServerList m_DailyList{[this] { askAwards(); }};
};

typedef ScreenLoader<RewardTableControl, cc::extension::CCNodeLoader> RewardTableControlLoader;
