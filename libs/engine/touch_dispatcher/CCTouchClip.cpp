/*
 * Walks from a node up through its parents and refuses the point when the node or any ancestor is
 * hidden, or when a clipping ancestor hides that world point.
 */
#include "touch_dispatcher/CCTouchClip.h"

#include "base_nodes/CCNode.h"

namespace cc {

bool ccIsNodeShownAt(CCNode* node, const CCPoint& worldPoint)
{
    if (!node || !node->isVisible())
        return false;
    for (CCNode* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible())
            return false;
        // Only ancestors are asked, because a clip hides its children's drawing, not its own.
        CCTouchClip* clip = dynamic_cast<CCTouchClip*>(ancestor);
        if (clip && !clip->showsChildrenAt(worldPoint))
            return false;
    }
    return true;
}

} // namespace cc
