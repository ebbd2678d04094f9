/*
 * Declares the ladder ranking control: a layout-loaded node that is the data source and delegate
 * of its own table view, the responder for its network tasks and its cells, and a transition
 * target for the panel stack. The rows fetched from the server live in m_Rows, indexed by table
 * cell index, and m_List routes each load through askRank. Day selects which ranking is requested.
 */
#pragma once

#include <string>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Modes/GGZJRankCell.h"
#include "Screens/ServerList.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenuItem;
class CCMenuItemImage;
class CCSprite;
}

// The ladder's best players of today or of yesterday, as the server ranks them; a tap on
// a player's card opens the player's details.
class GGZJRankTableControl : public cc::CCNode,
                             public cc::extension::CCBSelectorResolver,
                             public cc::extension::CCBMemberVariableAssigner,
                             public cc::extension::CCNodeLoaderListener,
                             public cc::extension::CCTableViewDataSource,
                             public cc::extension::CCTableViewDelegate,
                             public NetworkTaskResponder,
                             public TransitionDelegate,
                             public GGZJRankCellResponder {
public:
    // Chooses whether askRank requests yesterday's ranking or today's.
    enum Day { kToday = 0, kYesterday = 1 };

    static GGZJRankTableControl* create();
    static const char* className() { return "GGZJRankTableControl"; }
    // "QUV_UIControl_GGZJRankTable.ccbi"; null, with a log line, when it cannot be read.
    static GGZJRankTableControl* control();

    // Hides the loading indicator and detaches the table's data source.
    ~GGZJRankTableControl() override;

    void highlightTabItem(cc::CCMenuItem* item);
    // Sets the day, empties the rows and the table, then asks for a new load.
    void updateRank(Day day);
    void onTodayTab(cc::CCObject* sender);
    void onYesterdayTab(cc::CCObject* sender);
    void onReturn(cc::CCObject* sender);

    void onGGZJRankCellCheckTeam(GGZJRankCell* cell) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    // Transitions act on this control itself.
    cc::CCNode* getOwner() override { return this; }
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    // Taps are handled by the cells' card items, not by the table.
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

    const std::vector<GGZJRankCellModel>& getRows() const { return m_Rows; }
    Day getDay() const { return m_Day; }
    cc::extension::CCTableView* getTableView() const { return m_TableView.get(); }
    cc::CCMenuItem* getTodayMenuItem() const { return m_TodayMenuItem.get(); }
    cc::CCMenuItem* getYesterdayMenuItem() const { return m_YesterdayMenuItem.get(); }
    cc::CCSprite* getTitleBackground() const { return m_TitleBackground; }
    // The load-state helper placed over the table in onNodeLoaded.
    const ServerList& getList() const { return m_List; }

private:
    // Sends the ranking request; reached only through m_List's callback.
    void askRank();

    // Retained; the table view is placed inside it.
    cc::CCRefPtr<cc::CCNode> m_TableHodler;
    cc::CCRefPtr<cc::CCMenuItem> m_TodayMenuItem;
    cc::CCRefPtr<cc::CCMenuItem> m_YesterdayMenuItem;
    cc::CCRefPtr<cc::CCMenuItem> m_ReturnMenuItem;
    // Not retained; mirrored by highlightTabItem.
    cc::CCSprite* m_TitleBackground = nullptr;
    cc::CCRefPtr<cc::extension::CCTableView> m_TableView;
    // One model per table row, in the server's order.
    std::vector<GGZJRankCellModel> m_Rows;
    // Not retained; the two tab items, set by onNodeLoaded.
    std::vector<cc::CCMenuItem*> m_TabItems;
    Day m_Day = kToday;
    // Tags the latest request: a reply for a tab no longer shown is dropped.
    int m_RequestSerial = 0;
    // Given a callback into askRank, so each ask() triggers a request for the current day.
    ServerList m_List{[this] { askRank(); }};
};

typedef ScreenLoader<GGZJRankTableControl, cc::extension::CCNodeLoader> GGZJRankTableControlLoader;
