/*
 * Resolves a tutorial focus afresh on each query. A node focus reads its weak reference. A row
 * focus asks the live table for the row's current cell and layout box, so a reused cell is never
 * mistaken for the row.
 */
#include "UI/GuideFocus.h"

#include "base_nodes/CCNode.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

using namespace cc;

GuideFocus::GuideFocus(CCNode* node) : m_Node(node) {}

GuideFocus::GuideFocus(TableViewPro* table, unsigned int row, NodeOfCell nodeOf)
    : m_IsRow(true), m_Table(table), m_Row(row), m_NodeOf(std::move(nodeOf))
{
}

CCNode* GuideFocus::currentNode() const
{
    if (!m_IsRow)
        return m_Node.get();
    TableViewPro* table = m_Table.get();
    extension::CCTableViewCell* cell = table ? table->cellAtIndex(m_Row) : nullptr;
    // m_NodeOf runs only on an existing cell; without it, the cell itself is the node.
    return cell && m_NodeOf ? m_NodeOf(cell) : cell;
}

TableViewPro* GuideFocus::tableHidingRow() const
{
    TableViewPro* table = m_Table.get();
    if (!table || table->cellAtIndex(m_Row))
        return nullptr;
    const CCRect box = table->rowBox(m_Row);
    // A zero-sized layout box counts as no row at all.
    return box.size.width > 0 && box.size.height > 0 ? table : nullptr;
}

CCRect GuideFocus::rowScreenBox() const
{
    TableViewPro* table = m_Table.get();
    // rowBox is in the container's space, so the container's transform takes it to the screen.
    return table ? CCRectApplyAffineTransform(table->rowBox(m_Row), table->getContainer()->nodeToWorldTransform()) : CCRectZero;
}

bool GuideFocus::operator==(const GuideFocus& other) const
{
    // NodeOfCell is not compared: two foci on the same row are equal whatever node they pick in
    // its cell.
    return m_IsRow == other.m_IsRow &&
           (m_IsRow ? m_Table.get() == other.m_Table.get() && m_Row == other.m_Row : m_Node.get() == other.m_Node.get());
}
