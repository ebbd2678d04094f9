#pragma once

#include <set>
#include <vector>

#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCSorting.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCWeakRef.h"

namespace cc {
namespace extension {

class CCTableView;

typedef enum {
    kCCTableViewFillTopDown,   // cell 0 at the top of the content
    kCCTableViewFillBottomUp,  // cell 0 at the bottom
} CCTableViewVerticalFillOrder;

// Supplies a table's cells and their sizes.
class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() {}
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx)
    {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual CCSize cellSizeForTable(CCTableView* table)
    {
        (void)table;
        return CCSizeZero;
    }
    // Should take a cell from dequeueCell before making a new one.
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

// Hears of touches on cells, and of cells going back to the free queue.
class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell)
    {
        (void)table;
        (void)cell;
    }
};

// A scroll view showing a data source's cells. Only the cells in view exist; the
// others wait in a free queue for dequeueCell. The start of every cell is computed
// once per reload, and the cells in view are found by binary search.
class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    static constexpr unsigned int kInvalidIndex = CCArrayForObjectSorting::kInvalidIndex;

    CCTableView();
    ~CCTableView() override;

    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container);

    // Vertical, filled bottom-up, its own scroll delegate.
    bool initWithViewSize(CCSize size, CCNode* container = NULL) override;

    CCTableViewDataSource* getDataSource() const { return m_pDataSource; }
    // Not owned.
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() const { return m_pTableViewDelegate; }
    // Not owned.
    void setDelegate(CCTableViewDelegate* delegate) { m_pTableViewDelegate = delegate; }

    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() const { return m_eVordering; }

    // Recycles every cell, scrolls back to the start and fills the view again.
    void reloadData();
    // The cell in use at the index, or null.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // Asks the data source for the cell at the index again.
    void updateCellAtIndex(unsigned int idx);
    // The oldest recycled cell, or null.
    CCTableViewCell* dequeueCell();

    // Fills the view after every change of the offset.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override { (void)view; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // Cells in use and waiting, for inspection.
    unsigned int usedCellCount() const { return m_pCellsUsed ? m_pCellsUsed->count() : 0; }
    unsigned int freedCellCount() const { return m_pCellsFreed ? m_pCellsFreed->count() : 0; }

protected:
    void _updateCellPositions();
    void _updateContentSize();
    CCPoint _offsetFromIndex(unsigned int index);
    unsigned int _indexFromOffset(CCPoint offset);
    void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
    void _addCellIfNecessary(CCTableViewCell* cell);
    void _moveCellOutOfSight(CCTableViewCell* cell);
    // Cells the data source has now.
    unsigned int cellCount();
    // Cells the positions were computed for at the last reload.
    unsigned int positionedCount() const;

    CCWeakRef<CCTableViewCell> m_pTouchedCell;
    CCTableViewVerticalFillOrder m_eVordering;
    std::set<unsigned int> m_pIndices;
    std::vector<float> m_vCellsPositions;
    CCRefPtr<CCArrayForObjectSorting> m_pCellsUsed;
    CCRefPtr<CCArrayForObjectSorting> m_pCellsFreed;
    CCTableViewDataSource* m_pDataSource;
    CCTableViewDelegate* m_pTableViewDelegate;
    CCScrollViewDirection m_eOldDirection;
};

} // namespace extension
} // namespace cc
