#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/Memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSystemAllocator = false;
#else
constexpr bool kSystemAllocator = true;
#endif

constexpr size_t kMB = 1024 * 1024;

// The block as the allocator handed it out, kept from the optimiser (which drops an unused
// malloc and free pair).
void* allocate(size_t size)
{
    void* block = std::malloc(size);
    asm volatile("" : : "g"(block) : "memory");
    return block;
}

int64_t heapFree() { return static_cast<int64_t>(mallinfo2().fordblks); }

// A large block freed does not make later large blocks come from the heap and stay there,
// resident, once freed: sheets inflated one after another, then released textures.
TEST(Memory, LargeBlocksAreGivenBackAsTheyAreFreed)
{
    if (!kSystemAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory by its own rules";
    host::Memory::giveBackLargeBlocksOnFree();
    std::free(allocate(24 * kMB));  // the block that would raise the allocator's bound
    const int64_t freeBefore = heapFree();
    const int64_t residentBefore = host::Memory::current().residentBytes;
    std::vector<void*> blocks;
    for (size_t size : {2 * kMB, 4 * kMB, 6 * kMB, 8 * kMB, 12 * kMB}) {
        blocks.push_back(allocate(size));
        std::memset(blocks.back(), 0x5a, size);
    }
    void* small = allocate(64 * 1024);  // keeps anything below it from the heap's top
    for (void* block : blocks)
        std::free(block);
    EXPECT_LT(heapFree() - freeBefore, int64_t(2 * kMB)) << "32 MB freed";
    EXPECT_LT(host::Memory::current().residentBytes - residentBefore, int64_t(4 * kMB));
    std::free(small);
}

// Heap freed below blocks still in use (a battle's nodes and buffers) stays resident until
// it is given back; that happens on a thread of its own, done once waited for.
TEST(Memory, FreedHeapIsGivenBackOffTheCallingThread)
{
    if (!kSystemAllocator)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory by its own rules";
    host::Memory::giveBackLargeBlocksOnFree();
    std::vector<void*> blocks;
    for (int i = 0; i < 320; ++i) {  // 20 MB in blocks the heap hands out
        blocks.push_back(allocate(64 * 1024));
        std::memset(blocks.back(), 0x5a, 64 * 1024);
    }
    void* top = allocate(64 * 1024);  // keeps them from the heap's top
    for (void* block : blocks)
        std::free(block);
    const int64_t residentFreed = host::Memory::current().residentBytes;
    host::Memory::giveBackFreedHeap();
    host::Memory::waitForHeapGivenBack();
    EXPECT_LT(host::Memory::current().residentBytes, residentFreed - int64_t(16 * kMB));
    host::Memory::giveBackFreedHeap();  // asked again while nothing is left: no harm
    host::Memory::waitForHeapGivenBack();
    std::free(top);
}

// Pages of a mapping the system holds in memory now.
size_t residentPages(void* start, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(start, bytes, resident.data()) != 0)
        return 0;
    size_t count = 0;
    for (unsigned char flags : resident)
        count += flags & 1;
    return count;
}

TEST(Memory, PreparingABufferForWritingMapsItsPagesAndKeepsWhatItHolds)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = 256 * page;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    unsigned char* buffer = static_cast<unsigned char*>(mapped);
    // Written at its start and its end only: the pages between are not mapped yet.
    std::memset(buffer, 0x5a, page);
    std::memset(buffer + bytes - page, 0xa5, page);
    ASSERT_LT(residentPages(buffer, bytes), bytes / page / 2);

    host::Memory::prepareForWriting(buffer, bytes);
#ifdef MADV_POPULATE_WRITE
    // Kernels before 5.14 refuse the call, which is then only a hint that did nothing.
    if (madvise(buffer, page, MADV_POPULATE_WRITE) == 0) {
        EXPECT_EQ(residentPages(buffer, bytes), bytes / page);
    }
#endif
    for (size_t i : {size_t(0), page - 1})
        EXPECT_EQ(buffer[i], 0x5a);
    for (size_t i : {bytes - page, bytes - 1})
        EXPECT_EQ(buffer[i], 0xa5);
    for (size_t i : {page, bytes / 2, bytes - page - 1})
        EXPECT_EQ(buffer[i], 0) << i;
    munmap(mapped, bytes);
}

// Blocks for writing are whole, mapped, and freed with std::free (the sanitizer's
// allocator checks the pairing).
TEST(Memory, BlocksForWritingAreWholeAndFreedAsAnyOther)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (size_t bytes : {size_t(2), page, size_t(1 << 20) - 1, size_t(4 << 20) + 52}) {
        unsigned char* block = static_cast<unsigned char*>(host::Memory::allocateForWriting(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        block[0] = 0x5a;
        block[bytes - 1] = 0xa5;
        EXPECT_EQ(block[0], 0x5a);
        EXPECT_EQ(block[bytes - 1], 0xa5);
        std::free(block);
    }
}

// A released block serves the next one it can hold, bytes and all (a sheet inflated into
// it overwrites every byte); the larger of two released is the one kept, and one beyond
// the limit is not kept.
TEST(Memory, ReleasedBlockServesTheNextItCanHold)
{
    host::Memory::giveBackFreedHeap();
    host::Memory::waitForHeapGivenBack();
    auto written = [](size_t bytes, unsigned char mark) {
        unsigned char* block = static_cast<unsigned char*>(host::Memory::allocateForWriting(bytes));
        std::memset(block, mark, bytes);
        return block;
    };
    auto holds = [](const unsigned char* block, size_t bytes, unsigned char mark) {
        return block[0] == mark && block[bytes / 2] == mark && block[bytes - 1] == mark;
    };
    const size_t kMB = size_t(1) << 20;
    host::Memory::releaseWritten(written(2 * kMB, 0x11));
    unsigned char* smaller = static_cast<unsigned char*>(host::Memory::allocateForWriting(kMB));
    EXPECT_TRUE(holds(smaller, kMB, 0x11));
    host::Memory::releaseWritten(smaller);

    unsigned char* larger = written(3 * kMB, 0x22);  // more than the kept block holds
    host::Memory::releaseWritten(larger);
    unsigned char* taken = static_cast<unsigned char*>(host::Memory::allocateForWriting(3 * kMB));
    EXPECT_TRUE(holds(taken, 3 * kMB, 0x22));
    host::Memory::releaseWritten(taken);
    host::Memory::releaseWritten(written(host::Memory::kKeptBlockLimit + kMB, 0x33));
    taken = static_cast<unsigned char*>(host::Memory::allocateForWriting(3 * kMB));
    EXPECT_TRUE(holds(taken, 3 * kMB, 0x22));
    std::free(taken);
    host::Memory::releaseWritten(nullptr);
}

} // namespace
