#include <algorithm>
#include <set>

#include "GUI/CCScrollView/CCTableView.h"
#include "GuiTestSupport.h"

using namespace cc;
using namespace cc::extension;
using namespace guitest;

namespace {

// Rows of 40 points; logs what the table asks of it and what it tells its delegate.
class Rows : public CCTableViewDataSource, public CCTableViewDelegate {
public:
    unsigned int count = 100;
    std::set<unsigned int> nullAt;  // indices answered with no cell
    Log log;
    unsigned int made = 0;

    CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override
    {
        ++sizesAsked;
        return CCSize(320, 40);
    }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override
    {
        log.push_back("cell " + std::to_string(idx));
        EXPECT_LT(idx, count) << "asked beyond the last cell";
        if (nullAt.count(idx))
            return nullptr;
        CCTableViewCell* cell = table->dequeueCell();
        if (cell)
            log.push_back("reused");
        else {
            cell = CCTableViewCell::create();
            ++made;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    void scrollViewDidScroll(CCScrollView*) override {}
    void scrollViewDidZoom(CCScrollView*) override {}
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override { note("unhighlight", cell); }
    void tableCellWillRecycle(CCTableView*, CCTableViewCell* cell) override { note("recycle", cell); }

    int sizesAsked = 0;

private:
    void note(const char* what, CCTableViewCell* cell) { log.push_back(std::string(what) + " " + std::to_string(cell->getIdx())); }
};

// A 320 x 200 table (five rows in view) at (100, 100).
class TableViewTest : public GuiTest {
protected:
    CCTableView* makeTable(CCTableViewVerticalFillOrder order)
    {
        CCTableView* table = CCTableView::create(&rows, CCSize(320, 200));
        table->setDelegate(&rows);
        table->setPosition(CCPoint(100, 100));
        table->setVerticalFillOrder(order);
        stage(table);
        table->reloadData();
        return table;
    }
    static std::vector<unsigned int> usedIndices(CCTableView* table)
    {
        std::vector<unsigned int> used;
        for (unsigned int i = 0; i < 100; ++i) {
            if (table->cellAtIndex(i))
                used.push_back(i);
        }
        return used;
    }
    Rows rows;
};

TEST_F(TableViewTest, FillOrderPutsCellZeroAtTheBottomOrTheTop)
{
    CCTableView* table = makeTable(kCCTableViewFillBottomUp);  // the default
    EXPECT_TRUE(table->getContentSize().equals(CCSize(320, 4000)));
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -3800)));  // the top of the content in view
    EXPECT_EQ(usedIndices(table), (std::vector<unsigned int>{94, 95, 96, 97, 98, 99}));
    EXPECT_TRUE(table->cellAtIndex(99)->getPosition().equals(CCPoint(0, 3960)));
    EXPECT_TRUE(table->cellAtIndex(0) == nullptr);

    rows.log.clear();
    table->setVerticalFillOrder(kCCTableViewFillTopDown);  // reloads: cells in use go to the free queue
    EXPECT_EQ(usedIndices(table), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(table->cellAtIndex(0)->getPosition().equals(CCPoint(0, 3960)));
    EXPECT_TRUE(table->cellAtIndex(5)->getPosition().equals(CCPoint(0, 3760)));
    EXPECT_EQ(std::count(rows.log.begin(), rows.log.end(), "reused"), 6);
    EXPECT_EQ(rows.made, 6u);
    EXPECT_EQ(table->usedCellCount(), 6u);
    EXPECT_EQ(table->freedCellCount(), 0u);
}

TEST_F(TableViewTest, ScrollingOneCellRecyclesOneAndAsksForOne)
{
    CCTableView* table = makeTable(kCCTableViewFillTopDown);
    const int sizes = rows.sizesAsked;
    rows.log.clear();
    table->setContentOffset(table->getContentOffset() + CCPoint(0, 41));
    EXPECT_EQ(rows.log, (Log{"recycle 0", "cell 6", "reused"}));
    EXPECT_EQ(usedIndices(table), (std::vector<unsigned int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rows.sizesAsked, sizes);  // scrolling never asks for sizes

    // Back again: the other end.
    rows.log.clear();
    table->setContentOffset(table->getContentOffset() - CCPoint(0, 41));
    EXPECT_EQ(rows.log, (Log{"recycle 6", "cell 0", "reused"}));
}

TEST_F(TableViewTest, AFlungHundredCellTableKeepsOnlyTheCellsInView)
{
    CCTableView* table = makeTable(kCCTableViewFillTopDown);
    // A quick upward drag from the table's bottom row.
    auto touch = touchAt(200, 110);
    ASSERT_TRUE(table->ccTouchBegan(touch.get(), nullptr));
    for (float y = 120; y <= 290; y += 30) {
        moveTo(touch.get(), 200, y);
        table->ccTouchMoved(touch.get(), nullptr);
    }
    table->ccTouchEnded(touch.get(), nullptr);
    rows.log.clear();
    float last = table->getContentOffset().y;
    for (int frame = 0; frame < 120; ++frame) {
        tick();
        const float y = table->getContentOffset().y;
        EXPECT_GE(y, last) << "frame " << frame;  // only ever forwards
        last = y;
        EXPECT_LE(table->usedCellCount(), 6u);
        EXPECT_LE(rows.made, 7u);  // one spare at most, while a row is half in view
    }
    EXPECT_GT(last, -3800 + 300);  // the fling carried it well beyond the drag
    const std::vector<unsigned int> used = usedIndices(table);
    ASSERT_FALSE(used.empty());
    // The cells in use are exactly those the offset shows.
    const float top = 4000 - (-last + 200);  // content y of the view's top, counted from cell 0
    EXPECT_EQ(used.front(), static_cast<unsigned int>(top / 40));
}

TEST_F(TableViewTest, OffsetsBeyondTheCellsAndAShrunkenCountNeverAskBeyondTheLast)
{
    CCTableView* table = makeTable(kCCTableViewFillBottomUp);
    // Far past the last cell: the last cell stands for the view.
    table->setContentOffset(CCPoint(0, -9000));
    EXPECT_EQ(usedIndices(table), (std::vector<unsigned int>{99}));

    // The data source shrinks without a reload; scrolling asks only for rows it still has.
    // (Rows::tableCellAtIndex fails the test on any index at or above its count.)
    rows.count = 50;
    rows.log.clear();
    table->setContentOffset(CCPoint(0, -2000));  // rows 50 to 55 of the old count: the last row stands in
    EXPECT_EQ(rows.log, (Log{"cell 49", "reused"}));
    // And it grows: positions stay those of the last reload, so nothing reads past them.
    rows.count = 150;
    table->setContentOffset(CCPoint(0, -100));
    table->reloadData();
    EXPECT_TRUE(table->getContentSize().equals(CCSize(320, 6000)));

    // A missing cell is skipped.
    rows.nullAt = {147};
    table->reloadData();
    EXPECT_EQ(table->cellAtIndex(147), nullptr);
    EXPECT_NE(table->cellAtIndex(148), nullptr);
    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->usedCellCount(), 0u);
}

TEST_F(TableViewTest, ReloadScrollsBackToTheTopAndAsksAgain)
{
    CCTableView* table = makeTable(kCCTableViewFillTopDown);
    table->setContentOffset(CCPoint(0, -2000));
    rows.log.clear();
    table->reloadData();
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -3800)));
    EXPECT_EQ(rows.log.front().rfind("recycle ", 0), 0u);
    EXPECT_EQ(usedIndices(table), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(std::find(rows.log.begin(), rows.log.end(), "cell 0"), rows.log.end());
}

TEST_F(TableViewTest, TapsReportTheCellAndDragsOrTapsEndingOutsideDoNot)
{
    CCTableView* table = makeTable(kCCTableViewFillTopDown);
    rows.log.clear();
    // Row 0 is the top row: y 260 to 300 in the world.
    auto touch = touchAt(200, 280);
    ASSERT_TRUE(table->ccTouchBegan(touch.get(), nullptr));
    table->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(rows.log, (Log{"highlight 0", "unhighlight 0", "touched 0"}));

    // Ending outside the table's box: neither report.
    rows.log.clear();
    touch = touchAt(200, 220);  // row 2
    ASSERT_TRUE(table->ccTouchBegan(touch.get(), nullptr));
    moveTo(touch.get(), 200, 224);  // below the threshold
    table->ccTouchMoved(touch.get(), nullptr);
    moveTo(touch.get(), 200, 90);
    table->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(rows.log, (Log{"highlight 2"}));

    // A drag past the threshold un-highlights and reports no touch.
    rows.log.clear();
    touch = touchAt(200, 150);  // row 3
    ASSERT_TRUE(table->ccTouchBegan(touch.get(), nullptr));
    moveTo(touch.get(), 200, 170);
    table->ccTouchMoved(touch.get(), nullptr);
    table->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(rows.log, (Log{"highlight 3", "unhighlight 3"}));

    // A second finger forgets the cell; a cancel un-highlights it.
    rows.log.clear();
    auto first = touchAt(200, 280, 0);
    auto second = touchAt(250, 280, 1);
    ASSERT_TRUE(table->ccTouchBegan(first.get(), nullptr));
    ASSERT_TRUE(table->ccTouchBegan(second.get(), nullptr));
    table->ccTouchCancelled(second.get(), nullptr);
    table->ccTouchCancelled(first.get(), nullptr);
    touch = touchAt(200, 280);
    ASSERT_TRUE(table->ccTouchBegan(touch.get(), nullptr));
    table->ccTouchCancelled(touch.get(), nullptr);
    EXPECT_EQ(rows.log, (Log{"highlight 0", "unhighlight 0", "highlight 0", "unhighlight 0"}));
}

TEST_F(TableViewTest, SortedArraysKeepIdOrder)
{
    auto array = CCRefPtr<CCArrayForObjectSorting>::adopt(new CCArrayForObjectSorting());
    for (unsigned int id : {5u, 1u, 9u, 3u}) {
        CCTableViewCell* cell = CCTableViewCell::create();
        cell->setIdx(id);
        array->insertSortedObject(cell);
    }
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < array->count(); ++i)
        ids.push_back(static_cast<CCTableViewCell*>(array->objectAtIndex(i))->getIdx());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 3, 5, 9}));
    EXPECT_EQ(array->objectWithObjectID(4), nullptr);
    ASSERT_NE(array->objectWithObjectID(9), nullptr);
    EXPECT_EQ(array->objectWithObjectID(9)->getObjectID(), 9u);
    EXPECT_EQ(array->indexOfSortedObject(nullptr), CCArrayForObjectSorting::kInvalidIndex);
    CCSortedObject missing;
    missing.setObjectID(4);
    array->removeSortedObject(&missing);
    EXPECT_EQ(array->count(), 4u);
    missing.setObjectID(3);
    array->removeSortedObject(&missing);
    EXPECT_EQ(array->count(), 3u);
}

} // namespace
