#pragma once

#include "CCBReader/CCNodeLoader.h"

// The layout loader of one of the battle's node classes: the engine's loader of its base
// kind, creating the class's own node.
template <class NodeT, class BaseLoader>
class BattleNodeLoader : public BaseLoader {
public:
    static BattleNodeLoader* loader() { return cc::extension::newAutoreleasedLoader<BattleNodeLoader>(); }

protected:
    cc::CCNode* createCCNode(cc::CCNode*, cc::extension::CCBReader*) override { return NodeT::create(); }
};
