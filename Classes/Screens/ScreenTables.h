#pragma once

#include <algorithm>

#include "GUI/CCScrollView/CCTableView.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "UI/TableViewPro.h"

// The list of a screen: a table as large as its placeholder, cell 0 at the top, added to
// the placeholder; the tutorial can point at its rows. Null without a placeholder.
inline TableViewPro* addTopDownTable(cc::CCNode* placeholder, cc::extension::CCTableViewDataSource* source,
                                     cc::extension::CCTableViewDelegate* delegate)
{
    if (!placeholder)
        return nullptr;
    TableViewPro* table = TableViewPro::create(source, placeholder->getContentSize());
    if (!table)
        return nullptr;
    table->setVerticalFillOrder(cc::extension::kCCTableViewFillTopDown);
    placeholder->addChild(table);
    table->setDelegate(delegate);
    return table;
}

// The table's rows read again where the player left them: as far from the top as before,
// as far as the rows now reach. A plain reload puts the top back in sight.
inline void reloadKeepingPlace(cc::extension::CCTableView* table)
{
    if (!table)
        return;
    const float fromTop = table->getContentOffset().y - table->minContainerOffset().y;
    table->reloadData();
    const float top = table->minContainerOffset().y;
    const float bottom = table->maxContainerOffset().y;
    table->setContentOffset(cc::CCPoint(table->getContentOffset().x, std::max(top, std::min(bottom, top + fromTop))));
}

// The words an empty list shows in its middle, so that no row is not read as a fault: a
// label on the placeholder, hidden until the list is known to be empty. Null without a
// placeholder.
inline cc::CCLabelTTF* addEmptyListNotice(cc::CCNode* placeholder, const char* text)
{
    if (!placeholder)
        return nullptr;
    cc::CCLabelTTF* notice = cc::CCLabelTTF::create(text, "Helvetica-Bold", 22 * QuvUtils::getResolutionScale());
    if (!notice)
        return nullptr;
    const cc::CCSize size = placeholder->getContentSize();
    notice->setPosition(cc::CCPoint(size.width / 2, size.height / 2));
    notice->setVisible(false);
    placeholder->addChild(notice, 1);
    return notice;
}
