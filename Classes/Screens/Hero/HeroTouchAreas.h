#pragma once

#include "base_nodes/CCNode.h"
#include "touch_dispatcher/CCTouch.h"

// Whether the touch lies on the node's laid-out rectangle (its position less its content
// size times its anchor, in its parent's space); false without a node or parent.
inline bool touchInsideNode(cc::CCNode* node, cc::CCTouch* touch)
{
    if (!node || !node->getParent())
        return false;
    const cc::CCSize& size = node->getContentSize();
    const cc::CCPoint& anchor = node->getAnchorPoint();
    const cc::CCPoint& position = node->getPosition();
    const cc::CCRect frame(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width,
                           size.height);
    return frame.containsPoint(node->getParent()->convertToNodeSpace(touch->getLocation()));
}
