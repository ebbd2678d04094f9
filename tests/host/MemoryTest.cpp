#include <gtest/gtest.h>

#include <malloc.h>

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

} // namespace
