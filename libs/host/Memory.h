#pragma once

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
    // tens of megabytes it no longer uses.
    static void giveBackFreedHeap();
};

} // namespace host
