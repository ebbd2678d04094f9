#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The process's memory as the system and the heap see it.
class Memory {
public:
    struct Use {
        int64_t residentBytes = 0;  // pages of the process in memory (RSS)
        int64_t heapInUseBytes = 0;  // heap handed out and not freed, mapped chunks included
        int64_t heapFreeBytes = 0;   // freed heap the allocator keeps for reuse
    };
    static Use current();

    // Hands the heap's freed pages back to the system. The allocator keeps what it frees
    // for reuse, so after a large release (a battle's textures) the process would hold
    // tens of megabytes it no longer uses. It runs on a thread of its own and returns at
    // once; waitForHeapGivenBack returns when the last one asked for is done.
    static void giveBackFreedHeap();
    static void waitForHeapGivenBack();

    // Blocks of a megabyte and more (a sheet's inflated bytes, a decoded picture, the GL
    // driver's texture storage and its temporaries) get mappings of their own, given back
    // as they are freed, and at most 2 MB lie free at the heap's top. By default the
    // allocator raises that bound to the largest block freed so far (up to 32 MB), after
    // which such blocks come from the heap and their space stays with the process once
    // freed: at home 15 MB, and the released battle atlases' tens of megabytes. For a
    // program to call once, first thing.
    static void giveBackLargeBlocksOnFree();

    // Maps the pages of a large buffer about to be written in one call, before it is
    // written: a page touched for the first time is a fault each, which costs far more
    // than mapping many at once (a decoded 2048 x 1024 sheet is 2,048 pages). Small
    // buffers and systems without the call are left to fault as usual.
    static void prepareForWriting(void* buffer, size_t bytes);

    // A block for a large buffer about to be written whole (an inflated sheet), freed
    // with std::free or handed to releaseWritten; null when there is no memory. It is
    // the block kept by releaseWritten when that one is large enough, else a new one
    // mapped as prepareForWriting maps it. A new block's pages cost the first write to
    // each of them far more than any later one (here 8 ms for a 4 MB sheet inflated into
    // pages mapped beforehand, against 1 ms into pages written before), and a sheet's
    // bytes live only until its texture is made: the next sheet can take them over.
    static void* allocateForWriting(size_t bytes);
    // Frees a block from allocateForWriting, or keeps it for the next one: the largest
    // block of at most kKeptBlockLimit bytes seen is kept, one at a time, until
    // giveBackFreedHeap.
    static void releaseWritten(void* block);
    static constexpr size_t kKeptBlockLimit = (size_t(8) << 20) + 4096;
};

} // namespace host
