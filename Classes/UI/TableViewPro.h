#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "UI/ListDrag.h"

// A table view that tells a tap on a button in its cells from a drag (ListDrag), and says
// where it lays out a row that has no cell.
class TableViewPro : public ListDragView<cc::extension::CCTableView> {
public:
    // Laid out for the data source; no delegate. Null when the view cannot be made.
    static TableViewPro* create(cc::extension::CCTableViewDataSource* dataSource, cc::CCSize viewSize);

    // Where the row stands in the container, whether the table gives it a cell now or not
    // (scrolled away): as long as its cell along the table, as wide as its content across it.
    // Zero-sized for a row the table does not have.
    cc::CCRect rowBox(unsigned int idx);
};
