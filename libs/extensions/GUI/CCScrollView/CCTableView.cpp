/*
 * Implements a recycling table on a scroll view. A reload caches every cell's start offset in
 * m_vCellsPositions and sizes the content from the final entry. Each scroll then runs
 * scrollViewDidScroll, which binary-searches those offsets for the first and last indices in view.
 * Cells leaving that range go through _moveCellOutOfSight into m_pCellsFreed, and missing indices
 * are asked of the data source through updateCellAtIndex. m_pCellsUsed, sorted by index, and the
 * set m_pIndices are updated together, and the touch handlers track one highlighted cell.
 */
#include "GUI/CCScrollView/CCTableView.h"

#include <algorithm>

#include "touch_dispatcher/CCTouch.h"

namespace cc {
namespace extension {

CCTableView::CCTableView()
    : m_eVordering(kCCTableViewFillBottomUp),
      m_pDataSource(NULL),
      m_pTableViewDelegate(NULL),
      m_eOldDirection(kCCScrollViewDirectionNone)
{
}

CCTableView::~CCTableView() {}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size)
{
    return create(dataSource, size, NULL);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container)
{
    CCTableView* table = new CCTableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return NULL;
    }
    table->autorelease();
    // The data source is set first because both updates query it. Positions come before the
    // content size, which reads their last entry.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container)
{
    if (!CCScrollView::initWithViewSize(size, container))
        return false;
    m_pCellsUsed = CCRefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    m_pCellsFreed = CCRefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    m_pIndices.clear();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // Being its own scroll delegate routes every offset change to scrollViewDidScroll; the user's
    // delegate hears of it from there.
    CCScrollView::setDelegate(this);
    return true;
}

unsigned int CCTableView::cellCount() { return m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0; }

unsigned int CCTableView::positionedCount() const
{
    // The vector holds one entry more than there are cells, the end of the last cell, so both an
    // empty vector and one of size 1 mean zero cells.
    return m_vCellsPositions.empty() ? 0 : static_cast<unsigned int>(m_vCellsPositions.size() - 1);
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order)
{
    if (m_eVordering == order)
        return;
    m_eVordering = order;
    // With no cell in use, nothing is laid out in the old order, so no reload is needed.
    if (m_pCellsUsed->count() > 0)
        reloadData();
}

void CCTableView::reloadData()
{
    // Forgetting the old direction makes _updateContentSize reset the content offset.
    m_eOldDirection = kCCScrollViewDirectionNone;
    while (m_pCellsUsed->count() > 0) {
        // The reference keeps the cell alive while it moves from the used array to the freed array
        // and leaves the container. Cells are taken by position here, so resetting the index
        // afterwards does not matter.
        CCRefPtr<CCTableViewCell> cell(static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0)));
        if (m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellWillRecycle(this, cell.get());
        m_pCellsFreed->addObject(cell.get());
        m_pCellsUsed->removeObjectAtIndex(0);
        cell->reset();
        if (cell->getParent() == getContainer())
            getContainer()->removeChild(cell.get(), true);
    }
    m_pIndices.clear();
    m_pCellsUsed = CCRefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    _updateCellPositions();
    _updateContentSize();
    // With cells present, the view is filled at once instead of at the first scroll.
    if (cellCount() > 0)
        scrollViewDidScroll(this);
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx)
{
    if (m_pIndices.find(idx) == m_pIndices.end())
        return NULL;
    return dynamic_cast<CCTableViewCell*>(m_pCellsUsed->objectWithObjectID(idx));
}

void CCTableView::updateCellAtIndex(unsigned int idx)
{
    if (idx == kInvalidIndex)
        return;
    // Positions exist only for the cells counted at the last reload.
    const unsigned int count = std::min(cellCount(), positionedCount());
    // A non-zero count means the data source is set, and count - 1 cannot wrap.
    if (count == 0 || idx > count - 1)
        return;
    // The old cell is recycled first, so the data source can get it back from dequeueCell.
    if (CCTableViewCell* old = cellAtIndex(idx))
        _moveCellOutOfSight(old);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    if (!cell)
        return;
    // The index must be set before adding, because the sorted insert and m_pIndices both key on
    // it.
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

CCTableViewCell* CCTableView::dequeueCell()
{
    if (m_pCellsFreed->count() == 0)
        return NULL;
    // Recycling appends, so the front holds the oldest cell.
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    // Retained before it leaves the array and then autoreleased, so the cell outlives its removal
    // until the caller keeps it.
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

void CCTableView::_updateCellPositions()
{
    const unsigned int count = cellCount();
    // One extra slot holds the total length: heights 40, 60 and 30 give [0, 40, 100, 130].
    m_vCellsPositions.resize(count + 1, 0.0f);
    if (count == 0)
        return;
    float current = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        m_vCellsPositions[i] = current;
        const CCSize size = m_pDataSource->tableCellSizeForIndex(this, i);
        current += getDirection() == kCCScrollViewDirectionHorizontal ? size.width : size.height;
    }
    m_vCellsPositions[count] = current;
}

void CCTableView::_updateContentSize()
{
    CCSize size = CCSizeZero;
    const unsigned int count = positionedCount();
    if (count > 0) {
        const float total = m_vCellsPositions[count];
        if (getDirection() == kCCScrollViewDirectionHorizontal)
            size = CCSize(total, m_tViewSize.height);
        else
            size = CCSize(m_tViewSize.width, total);
    }
    setContentSize(size);
    // Only when the direction differs from the recorded one, which reloadData forces: horizontally
    // the offset goes to zero, vertically to minContainerOffset().y.
    if (m_eOldDirection != getDirection()) {
        if (getDirection() == kCCScrollViewDirectionHorizontal)
            setContentOffset(CCPointZero);
        else
            setContentOffset(CCPoint(0, minContainerOffset().y));
        m_eOldDirection = getDirection();
    }
}

CCPoint CCTableView::_offsetFromIndex(unsigned int index)
{
    // index + 1 is read too, so the index must be below positionedCount().
    const float start = m_vCellsPositions[index];
    CCPoint offset = getDirection() == kCCScrollViewDirectionHorizontal ? CCPoint(start, 0) : CCPoint(0, start);
    if (m_eVordering == kCCTableViewFillTopDown) {
        // The cached positions give the cell's length without asking the data source.
        const float length = m_vCellsPositions[index + 1] - start;
        // Top-down flips y inside the container: with height 130, cell 0 (start 0, length 40) gets
        // y = 130 - 0 - 40 = 90.
        offset.y = getContainer()->getContentSize().height - offset.y - length;
    }
    return offset;
}

unsigned int CCTableView::_indexFromOffset(CCPoint offset)
{
    const int count = static_cast<int>(positionedCount());
    if (count == 0)
        return kInvalidIndex;
    if (m_eVordering == kCCTableViewFillTopDown)
        offset.y = getContainer()->getContentSize().height - offset.y;
    const float search = getDirection() == kCCScrollViewDirectionHorizontal ? offset.x : offset.y;

    // With positions [0, 40, 100, 130], a search for 70 tests middle 1, range [40, 100], and
    // returns 1. A boundary value matches whichever neighbour is tested first. A search for -5
    // ends with low 0 and returns 0, and one for 200 ends with low 3 and returns kInvalidIndex.
    int low = 0;
    int high = count - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const float cellStart = m_vCellsPositions[middle];
        const float cellEnd = m_vCellsPositions[middle + 1];
        if (search >= cellStart && search <= cellEnd)
            return static_cast<unsigned int>(middle);
        if (search < cellStart)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // Before the first cell counts as the first; past the last is no cell.
    return low <= 0 ? 0 : kInvalidIndex;
}

void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell)
{
    cell->setAnchorPoint(CCPointZero);
    // The offset is the cell's corner, matching the zero anchor set just before.
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void CCTableView::_addCellIfNecessary(CCTableViewCell* cell)
{
    // A recycled cell was detached, so it is added here; a cell still in the container is not
    // added twice.
    if (cell->getParent() != getContainer())
        getContainer()->addChild(cell);
    m_pCellsUsed->insertSortedObject(cell);
    m_pIndices.insert(cell->getIdx());
}

void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell)
{
    // Keeps the cell alive across its removal from the used array and the container.
    CCRefPtr<CCTableViewCell> kept(cell);
    if (m_pTableViewDelegate)
        m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    m_pCellsFreed->addObject(cell);
    // Removal searches by the cell's index, so reset must follow it and the m_pIndices erase.
    m_pCellsUsed->removeSortedObject(cell);
    m_pIndices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer())
        getContainer()->removeChild(cell, true);
}

void CCTableView::scrollViewDidScroll(CCScrollView* view)
{
    (void)view;
    // The smaller count keeps indices inside both the cached positions and the data source's
    // current cells when the count has changed since the last reload.
    const unsigned int count = std::min(cellCount(), positionedCount());
    if (count == 0)
        return;
    if (m_pTableViewDelegate)
        m_pTableViewDelegate->scrollViewDidScroll(this);

    const unsigned int last = count - 1;
    // The view's size in container units: a view 100 high over a container scaled 2 spans 50.
    const float viewHeight = m_tViewSize.height / getContainer()->getScaleY();
    const float viewWidth = m_tViewSize.width / getContainer()->getScaleX();
    // The negated content offset is the container point at the view's corner.
    CCPoint offset = getContentOffset() * -1.0f;
    if (m_eVordering == kCCTableViewFillTopDown)
        offset.y += viewHeight;
    unsigned int startIdx = _indexFromOffset(offset);
    if (startIdx == kInvalidIndex || startIdx > last)
        startIdx = last;

    // The end index comes from the opposite edge.
    if (m_eVordering == kCCTableViewFillTopDown)
        offset.y -= viewHeight;
    else
        offset.y += viewHeight;
    offset.x += viewWidth;
    unsigned int endIdx = _indexFromOffset(offset);
    if (endIdx == kInvalidIndex || endIdx > last)
        endIdx = last;

    // The used array is sorted by index, so cells before startIdx sit at the front and those after
    // endIdx at the back; each loop stops at the first cell still in range.
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (cell->getIdx() >= startIdx)
            break;
        _moveCellOutOfSight(cell);
    }
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        const unsigned int idx = cell->getIdx();
        if (idx <= endIdx || idx > last)
            break;
        _moveCellOutOfSight(cell);
    }
    // Only gaps are filled; cells already present are left as they are.
    for (unsigned int i = startIdx; i <= endIdx; ++i) {
        if (m_pIndices.find(i) == m_pIndices.end())
            updateCellAtIndex(i);
    }
}

bool CCTableView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    if (!isVisible() || !CCScrollView::ccTouchBegan(touch, event))
        return false;
    // Only a single touch picks a cell; a second touch drops any highlight.
    if (m_pTouches->count() == 1) {
        // The touch is converted to container space, the space of the cached positions.
        const unsigned int index = _indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        CCTableViewCell* cell = index == kInvalidIndex ? NULL : cellAtIndex(index);
        // A cell found by offset is dropped unless ccIsNodeShownAt accepts the touch location for
        // it.
        if (cell && !ccIsNodeShownAt(cell, touch->getLocation()))
            cell = NULL;
        m_pTouchedCell.reset(cell);
        if (cell && m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellHighlight(this, cell);
    } else if (CCTableViewCell* cell = m_pTouchedCell.get()) {
        m_pTouchedCell.reset();
        if (m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
    }
    return true;
}

void CCTableView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchMoved(touch, event);
    CCTableViewCell* cell = m_pTouchedCell.get();
    // Once the base scroll view reports the touch as moved, the highlight is dropped, so the
    // release reports no touch on the cell.
    if (cell && isTouchMoved()) {
        m_pTouchedCell.reset();
        if (m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

void CCTableView::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (!isVisible())
        return;
    // The reference keeps the cell alive through the delegate calls. The touched cell is cleared
    // before them, so a later touch event does not see it.
    if (CCRefPtr<CCTableViewCell> cell = CCRefPtr<CCTableViewCell>(m_pTouchedCell.get())) {
        m_pTouchedCell.reset();
        // The bounding box is in the parent's space; moving its origin to world space lets it be
        // compared with the touch location.
        CCRect box = boundingBox();
        if (CCNode* parent = getParent())
            box.origin = parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && m_pTableViewDelegate) {
            m_pTableViewDelegate->tableCellUnhighlight(this, cell.get());
            m_pTableViewDelegate->tableCellTouched(this, cell.get());
        }
    }
    // The base class ends its own touch tracking after the cell has been handled.
    CCScrollView::ccTouchEnded(touch, event);
}

void CCTableView::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    // The base class goes first here, before the highlight is dropped.
    CCScrollView::ccTouchCancelled(touch, event);
    if (CCTableViewCell* cell = m_pTouchedCell.get()) {
        m_pTouchedCell.reset();
        if (m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

} // namespace extension
} // namespace cc
