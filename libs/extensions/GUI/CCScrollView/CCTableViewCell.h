#pragma once

#include "GUI/CCScrollView/CCSorting.h"
#include "base_nodes/CCNode.h"

namespace cc {
namespace extension {

// One reusable row of a table view; its id is its index.
class CCTableViewCell : public CCNode, public CCSortableObject {
public:
    CCTableViewCell() : m_uIdx(CCArrayForObjectSorting::kInvalidIndex) {}

    static CCTableViewCell* create();

    unsigned int getIdx() const { return m_uIdx; }
    void setIdx(unsigned int idx) { m_uIdx = idx; }
    // Back to no index, for the free queue.
    void reset() { m_uIdx = CCArrayForObjectSorting::kInvalidIndex; }

    void setObjectID(unsigned int idx) override { m_uIdx = idx; }
    unsigned int getObjectID() override { return m_uIdx; }

private:
    unsigned int m_uIdx;
};

} // namespace extension
} // namespace cc
