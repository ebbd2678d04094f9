/*
 * Remembers the item selected when a touch begins. While the touch moves, only that item can be
 * selected again; over any other item, or over none, the selection is cleared.
 */
#include "UI/SingleTouchMenu.h"

#include "menu_nodes/CCMenuItem.h"
#include "UI/CreateNode.h"

using namespace cc;

SingleTouchMenu* SingleTouchMenu::create() { return createNode<SingleTouchMenu>(); }

bool SingleTouchMenu::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    const bool claimed = CCMenu::ccTouchBegan(touch, event);
    m_TouchBeganItem.reset(m_pSelectedItem);
    return claimed;
}

void SingleTouchMenu::ccTouchMoved(CCTouch* touch, CCEvent*)
{
    // Unlike the base menu, another item under the finger counts as no item.
    CCMenuItem* item = itemForTouch(touch);
    if (item != m_TouchBeganItem.get())
        item = nullptr;
    if (item == m_pSelectedItem)
        return;
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_pSelectedItem = item;
    if (item)
        item->selected();
}
