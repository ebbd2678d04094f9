#include "host/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <thread>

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

} // namespace

void Memory::giveBackFreedHeap() { trimmer().start(); }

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

} // namespace host
