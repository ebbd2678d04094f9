#pragma once

#include <vector>

#include "GUI/CCScrollView/CCTableView.h"
#include "Network/AlertControlResponder.h"
#include "Screens/Equipment/EquipInfoControl.h"

class EquipAttribute;

// The rows of one type's equipment table: the owned items of the type, worn ones first,
// then the strongest.
class EquipTableResponder : public cc::extension::CCTableViewDataSource,
                            public cc::extension::CCTableViewDelegate,
                            public EquipInfoControlResponder,
                            public AlertControlResponder {
public:
    void setTableView(cc::extension::CCTableView* table) { m_TableView = table; }
    cc::extension::CCTableView* getTableView() const { return m_TableView; }
    // Rebuilds the rows of the type from the account's items and reloads the table.
    void updateTable(int type);
    // No rows, until updateTable, while the table keeps what it shows: its rows may point at
    // items the account freed, and no tap or scroll reads them.
    void letGoOfRows() { m_Items.clear(); }
    // Ends the table's own handling of a touch the page took as a swipe.
    void reset(cc::CCTouch* touch, cc::CCEvent* event);
    const std::vector<EquipAttribute*>& getItems() const { return m_Items; }
    int getType() const { return m_Type; }

    cc::CCSize cellSizeForTable(cc::extension::CCTableView* table) override;
    cc::extension::CCTableViewCell* tableCellAtIndex(cc::extension::CCTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cc::extension::CCTableView* table) override;
    void tableCellTouched(cc::extension::CCTableView*, cc::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(cc::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cc::extension::CCScrollView*) override {}

private:
    cc::extension::CCTableView* m_TableView = nullptr;  // not retained: the page's
    std::vector<EquipAttribute*> m_Items;                // of the account state, or none
    int m_Type = 1;
};
