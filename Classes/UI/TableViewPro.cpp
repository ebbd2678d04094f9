#include "UI/TableViewPro.h"

using namespace cc;

TableViewPro* TableViewPro::create(extension::CCTableViewDataSource* dataSource, CCSize viewSize)
{
    TableViewPro* table = new TableViewPro();
    if (!table->initWithViewSize(viewSize, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool TableViewPro::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    m_LastTouchMoved = false;
    return CCTableView::ccTouchBegan(touch, event);
}

void TableViewPro::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    m_LastTouchMoved = true;
    CCTableView::ccTouchMoved(touch, event);
}
