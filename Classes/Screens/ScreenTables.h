#pragma once

#include "GUI/CCScrollView/CCTableView.h"

// The list of a screen: a plain table as large as its placeholder, cell 0 at the top,
// added to the placeholder. Null without a placeholder.
inline cc::extension::CCTableView* addTopDownTable(cc::CCNode* placeholder,
                                                   cc::extension::CCTableViewDataSource* source,
                                                   cc::extension::CCTableViewDelegate* delegate)
{
    if (!placeholder)
        return nullptr;
    cc::extension::CCTableView* table = cc::extension::CCTableView::create(source, placeholder->getContentSize());
    if (!table)
        return nullptr;
    table->setVerticalFillOrder(cc::extension::kCCTableViewFillTopDown);
    placeholder->addChild(table);
    table->setDelegate(delegate);
    return table;
}
