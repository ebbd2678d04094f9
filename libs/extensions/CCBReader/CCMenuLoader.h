#pragma once

#include "CCBReader/CCLayerLoader.h"

namespace cc {
namespace extension {

// Menus: a layer's properties, nothing of their own.
class CCMenuLoader : public CCLayerLoader {
public:
    static CCMenuLoader* loader() { return newAutoreleasedLoader<CCMenuLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

} // namespace extension
} // namespace cc
