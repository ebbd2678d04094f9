#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
namespace extension {

// The placeholder of an embedded layout: the reader puts the embedded layout's root in
// its place once the placeholder's record is read.
class CCBFile : public CCNode {
public:
    static CCBFile* create();

    CCNode* getCCBFileNode() const { return m_pCCBFileNode.get(); }
    // Retains the new root, releases the old one.
    void setCCBFileNode(CCNode* pNode) { m_pCCBFileNode.reset(pNode); }

private:
    CCRefPtr<CCNode> m_pCCBFileNode;
};

} // namespace extension
} // namespace cc
