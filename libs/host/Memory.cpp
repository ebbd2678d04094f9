#include "host/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace host {

Memory::Use Memory::current()
{
    Use use;
    const struct mallinfo2 heap = mallinfo2();
    use.heapInUseBytes = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
    use.heapFreeBytes = static_cast<int64_t>(heap.fordblks);
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        long long pages = 0, resident = 0;
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) == 2)
            use.residentBytes = resident * sysconf(_SC_PAGESIZE);
        std::fclose(statm);
    }
    return use;
}

void Memory::giveBackFreedHeap() { malloc_trim(0); }

void Memory::giveBackLargeBlocksOnFree()
{
    // Setting either bound fixes both (the allocator stops moving them).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 2 << 20);
}

} // namespace host
