#include "host/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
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

void Memory::prepareForWriting(void* buffer, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const size_t kSmallest = size_t(256) * 1024;
    if (!buffer || bytes < kSmallest || page == 0)
        return;
    // madvise takes whole pages: those wholly inside the buffer.
    const uintptr_t start = (uintptr_t(buffer) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(buffer) + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);  // a hint: failure changes nothing
#else
    (void)buffer;
    (void)bytes;
#endif
}

} // namespace host
