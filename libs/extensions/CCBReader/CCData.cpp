#include "CCBReader/CCData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/CCFileUtils.h"

namespace cc {
namespace extension {

namespace {

// Blocks that held files read before, free for the next ones. A new block of a layout's
// size (a largish one) first makes the allocator merge every small block freed since the
// last such request: after a screen's release that is thousands of them, about a tenth of
// a read, while the read's own small blocks could have taken them as they were. A few are
// kept, for embedded layouts read while their parent's bytes are held, each of bounded size.
struct KeptBlock {
    unsigned char* bytes;
    size_t capacity;
};
constexpr size_t kMaxKeptBlocks = 4;
constexpr size_t kMaxKeptCapacity = size_t(256) << 10;

std::vector<KeptBlock>& keptBlocks()
{
    static std::vector<KeptBlock>* const blocks = new std::vector<KeptBlock>();
    return *blocks;
}

// The smallest kept block that holds `length` bytes, taken out of the kept ones; or a new
// block of that length.
KeptBlock takeBlock(size_t length)
{
    std::vector<KeptBlock>& kept = keptBlocks();
    auto best = kept.end();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->capacity >= length && (best == kept.end() || it->capacity < best->capacity))
            best = it;
    if (best != kept.end()) {
        const KeptBlock block = *best;
        kept.erase(best);
        return block;
    }
    const size_t capacity = std::max<size_t>(length, 1);
    return {new (std::nothrow) unsigned char[capacity], capacity};
}

// Keeps the block for a later file, in place of the smallest kept one when there are
// enough; frees it when it is too large to keep or smaller than all of them.
void giveBackBlock(KeptBlock block)
{
    std::vector<KeptBlock>& kept = keptBlocks();
    if (block.capacity <= kMaxKeptCapacity) {
        if (kept.size() < kMaxKeptBlocks) {
            kept.reserve(kMaxKeptBlocks);
            kept.push_back(block);
            return;
        }
        auto smallest = std::min_element(kept.begin(), kept.end(), [](const KeptBlock& a, const KeptBlock& b) {
            return a.capacity < b.capacity;
        });
        if (smallest->capacity < block.capacity)
            std::swap(*smallest, block);
    }
    delete[] block.bytes;
}

} // namespace

CCData::CCData(const unsigned char* pBytes, unsigned long nSize)
    : m_pBytes(new unsigned char[nSize > 0 ? nSize : 1]), m_nSize(nSize)
{
    if (nSize > 0)
        std::memcpy(m_pBytes, pBytes, nSize);
}

CCRefPtr<CCData> CCData::readFile(const std::string& path)
{
    size_t capacity = 0;
    unsigned long size = 0;
    unsigned char* bytes =
        CCFileUtils::sharedFileUtils()->getFileDataInto(path.c_str(), "rb", &size, [&capacity](size_t length) {
            const KeptBlock block = takeBlock(length);
            capacity = block.capacity;
            return block.bytes;
        });
    if (!bytes)
        return nullptr;
    CCRefPtr<CCData> data = CCRefPtr<CCData>::adopt(new CCData());
    data->m_pBytes = bytes;
    data->m_nSize = size;
    data->m_nKeptCapacity = capacity;
    return data;
}

CCData::~CCData()
{
    if (m_nKeptCapacity > 0)
        giveBackBlock({m_pBytes, m_nKeptCapacity});
    else
        delete[] m_pBytes;
}

} // namespace extension
} // namespace cc
