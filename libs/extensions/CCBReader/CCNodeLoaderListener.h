#pragma once

namespace cc {
class CCNode;
namespace extension {

class CCNodeLoader;

// Told when a node of a layout has been read whole: created, its properties set, bound,
// and its children read.
class CCNodeLoaderListener {
public:
    virtual ~CCNodeLoaderListener() {}
    virtual void onNodeLoaded(CCNode* pNode, CCNodeLoader* pNodeLoader) = 0;
};

} // namespace extension
} // namespace cc
