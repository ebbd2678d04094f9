#include "host/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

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

namespace {

// Trims on a thread of its own: each page range the allocator gives back is a system call
// that waits for every processor running the program's threads (the GL driver's, audio)
// to drop its address cache, tens of them in all, which the frame asking need not wait for.
class HeapTrimmer {
public:
    ~HeapTrimmer() { join(); }
    void start()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Thread.joinable())
            m_Thread.join();
        m_Thread = std::thread([] { malloc_trim(0); });
    }
    void join()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::thread m_Thread;
};

HeapTrimmer& trimmer()
{
    static HeapTrimmer shared;
    return shared;
}

// The block releaseWritten keeps for the next large buffer.
struct KeptBlock {
    std::mutex mutex;
    void* block = nullptr;
    size_t capacity = 0;
};

KeptBlock& keptBlock()
{
    static KeptBlock* shared = new KeptBlock();  // never destroyed: blocks may go at exit
    return *shared;
}

void dropKeptBlock()
{
    KeptBlock& kept = keptBlock();
    void* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        block = kept.block;
        kept.block = nullptr;
        kept.capacity = 0;
    }
    std::free(block);
}

} // namespace

void Memory::giveBackFreedHeap()
{
    dropKeptBlock();
    trimmer().start();
}

void Memory::waitForHeapGivenBack() { trimmer().join(); }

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

void* Memory::allocateForWriting(size_t bytes)
{
    KeptBlock& kept = keptBlock();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.block && kept.capacity >= bytes) {
            void* block = kept.block;
            kept.block = nullptr;
            kept.capacity = 0;
            return block;
        }
    }
    void* block = std::malloc(bytes);
    prepareForWriting(block, bytes);
    return block;
}

void Memory::releaseWritten(void* block)
{
    if (!block)
        return;
    const size_t capacity = malloc_usable_size(block);
    if (capacity > kKeptBlockLimit) {
        std::free(block);
        return;
    }
    KeptBlock& kept = keptBlock();
    {
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (capacity > kept.capacity)
            std::swap(block, kept.block), kept.capacity = capacity;
    }
    std::free(block);  // the smaller of the two
}

} // namespace host
