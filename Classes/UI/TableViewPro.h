#pragma once

#include "GUI/CCScrollView/CCTableView.h"

// A table view that remembers whether the current touch moved at all, so cells can
// ignore a touch that was a drag, and says where it lays out a row that has no cell.
class TableViewPro : public cc::extension::CCTableView {
public:
    // Laid out for the data source; no delegate. Null when the view cannot be made.
    static TableViewPro* create(cc::extension::CCTableViewDataSource* dataSource, cc::CCSize viewSize);

    bool isLastTouchMoved() const { return m_LastTouchMoved; }

    // Where the row stands in the container, whether the table gives it a cell now or not
    // (scrolled away): as long as its cell along the table, as wide as its content across it.
    // Zero-sized for a row the table does not have.
    cc::CCRect rowBox(unsigned int idx);

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;

private:
    bool m_LastTouchMoved = false;
};
