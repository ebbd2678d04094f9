#pragma once

#include "GUI/CCScrollView/CCTableView.h"

// A table view that remembers whether the current touch moved at all, so cells can
// ignore a touch that was a drag.
class TableViewPro : public cc::extension::CCTableView {
public:
    // Laid out for the data source; no delegate. Null when the view cannot be made.
    static TableViewPro* create(cc::extension::CCTableViewDataSource* dataSource, cc::CCSize viewSize);

    bool isLastTouchMoved() const { return m_LastTouchMoved; }

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;

private:
    bool m_LastTouchMoved = false;
};
