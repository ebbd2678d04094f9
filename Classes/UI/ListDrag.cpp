/*
 * Returns the answer of the nearest ListDrag among the node's ancestors, starting at its parent.
 */
#include "UI/ListDrag.h"

using namespace cc;

bool ListDrag::draggedAbove(CCNode* node)
{
    for (CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (const ListDrag* list = dynamic_cast<ListDrag*>(up))
            return list->isLastTouchMoved();
    return false;
}
