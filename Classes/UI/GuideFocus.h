#pragma once

#include <functional>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCWeakRef.h"
#include "UI/TableViewPro.h"

// What a tutorial step points at: a node, or a row of a table. A table hands a row's cell
// to another row once the row is scrolled away, so a row is followed, not its cell: its
// node is the one in whichever cell the table gives the row now, and while the table gives
// it none the row is still there, out of sight, where the table lays it out.
class GuideFocus {
public:
    // The node to point at in a row's cell; none given: the cell itself.
    using NodeOfCell = std::function<cc::CCNode*(cc::extension::CCTableViewCell*)>;

    // Nothing.
    GuideFocus() = default;
    // The node (not retained).
    explicit GuideFocus(cc::CCNode* node);
    // The row of the table (not retained).
    GuideFocus(TableViewPro* table, unsigned int row, NodeOfCell nodeOf = nullptr);

    bool isRow() const { return m_IsRow; }
    // A node, or a row its table still has, in sight or not.
    bool pointsAtAnything() const { return currentNode() || tableHidingRow(); }
    // The node, or the row's node in the cell its table gives it now; null once the node or
    // the table is gone, and while the row has no cell.
    cc::CCNode* currentNode() const;
    // The row's table while it lives and has the row, and gives it no cell: the row is
    // scrolled out of sight. Null for a node.
    TableViewPro* tableHidingRow() const;
    // Where the row's table lays it out, on screen; zero-sized without one.
    cc::CCRect rowScreenBox() const;

    // The same node, or the same row of the same table.
    bool operator==(const GuideFocus& other) const;
    bool operator!=(const GuideFocus& other) const { return !(*this == other); }

private:
    cc::CCWeakRef<cc::CCNode> m_Node;
    bool m_IsRow = false;
    cc::CCWeakRef<TableViewPro> m_Table;
    unsigned int m_Row = 0;
    NodeOfCell m_NodeOf;
};
