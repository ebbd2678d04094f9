/*
 * Makes the ListDrag table view and measures a row from the offsets saved at its last layout,
 * rather than from its live cell.
 */
#include "UI/TableViewPro.h"

#include <algorithm>

using namespace cc;

TableViewPro* TableViewPro::create(extension::CCTableViewDataSource* dataSource, CCSize viewSize)
{
    TableViewPro* table = new TableViewPro();
    if (!table->initWithViewSize(viewSize, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // Set before the layout calls, which size the rows and the container from the data source.
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

CCRect TableViewPro::rowBox(unsigned int idx)
{
    // Only rows laid out at the last reload have a place.
    if (idx >= std::min(cellCount(), positionedCount()))
        return CCRectZero;
    const CCPoint origin = _offsetFromIndex(idx);
    // There is one more position than rows, and each row spans two neighbours: offsets 0, 80, 200
    // give row 1 a length of 120.
    const float length = m_vCellsPositions[idx + 1] - m_vCellsPositions[idx];
    const CCSize& content = getContainer()->getContentSize();
    return getDirection() == extension::kCCScrollViewDirectionHorizontal ? CCRect(origin.x, origin.y, length, content.height)
                                                                         : CCRect(origin.x, origin.y, content.width, length);
}
