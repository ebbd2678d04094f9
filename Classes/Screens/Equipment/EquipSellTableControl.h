#pragma once

#include <cstdint>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "Network/ValuationReply.h"
#include "Player/GameAchievement.h"
#include "Screens/Equipment/UidSet.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
}

class EquipAttribute;

// The home-menu panel that sells items in bulk: every owned item, unworn and weakest first,
// each selectable; the count and total price of the selection; the sale after a question.
// Prices the client does not know yet are asked of the server first, and again when a
// row or the sale is tapped while some are still not known: none is shown as a figure, and
// no sale is offered at a total not known; a price of 0 the server gave is a price. The
// selection is kept by uid, so the items sold are always those shown as selected, whatever
// the order. The rows follow every change of the account's items, a reload included.
class EquipSellTableControl : public cc::CCNode,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner,
                              public cc::extension::CCNodeLoaderListener,
                              public cc::extension::CCTableViewDataSource,
                              public cc::extension::CCTableViewDelegate,
                              public TransitionDelegate,
                              public GameAchievementObserver,
                              public AlertControlResponder,
                              public NetworkTaskResponder {
public:
    static EquipSellTableControl* create();
    static const char* className() { return "EquipSellTableControl"; }
    // "QUV_UIControl_EquipSellTable.ccbi"; null, with a log line, when it cannot be read.
    static EquipSellTableControl* control();

    ~EquipSellTableControl() override;

    // Rows from the account's items, drawn; the items without a price are valued.
    void updateSellEquipType();
    // The rows in the account's order; the uids of those without a price.
    std::vector<uint64_t> readRows();
    // The prices of a valuation reply, read whole, for the rows' items it names.
    void applyValuation(const std::vector<EquipmentPrice>& prices);
    // Selects or deselects a row's item; true when it is selected now.
    bool toggleSelection(unsigned int row);
    void resortTable();
    void updateSelectedInfo();

    void onReturn(cc::CCObject* sender);
    void onSell(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView* table, cc::extension::CCTableViewCell* cell) override;
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void onAlertControlConfirm(AlertControl* alert) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void gameAchievementUpdated(GameAchievement* account, GameAchievement::AchievementType type) override;

    const std::vector<EquipAttribute*>& getItems() const { return m_Items; }
    const UidSet& getSelection() const { return m_Selection; }
    // The selected items' count and total, as the labels show them.
    size_t getSelectedCount() const { return m_SelectedCount; }
    uint64_t getTotalPrice() const { return m_TotalPrice; }
    cc::extension::CCTableView* getTableView() const { return m_Table; }
    cc::CCLabelTTF* getSelectedCountLabel() const { return m_SelectedCountLabel; }
    cc::CCLabelTTF* getTotalPriceLabel() const { return m_TotalPriceLabel; }
    cc::CCMenuItemImage* getSellMenuItem() const { return m_SellMenuItem; }

private:
    // The prices asked once for the rows a change of the account left.
    void valueRowsAgain(float);
    // Whether every selected item has its price from the server.
    bool selectionPriced() const;
    LayoutMembers m_Members;
    // Not retained: nodes of the page's own tree.
    cc::CCNode* m_TableContainer = nullptr;
    cc::CCMenuItemImage* m_SellMenuItem = nullptr;
    cc::CCLabelTTF* m_SelectedCountLabel = nullptr;
    cc::CCLabelTTF* m_TotalPriceLabel = nullptr;
    cc::extension::CCTableView* m_Table = nullptr;
    std::vector<EquipAttribute*> m_Items;  // of the account state
    UidSet m_Selection;                    // uids
    size_t m_SelectedCount = 0;
    uint64_t m_TotalPrice = 0;
    int m_ValuationsOut = 0;
    // The rows were read again and not drawn yet: a row drawn may show an item gone.
    bool m_RowsChanged = false;
};

typedef ScreenLoader<EquipSellTableControl, cc::extension::CCNodeLoader> EquipSellTableControlLoader;
