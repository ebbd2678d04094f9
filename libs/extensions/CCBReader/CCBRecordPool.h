#pragma once

#include <cstddef>
#include <new>

// Under AddressSanitizer a block kept for reuse is marked unaddressable, so that a use
// after release is still caught there, by the same code the release build runs.
#if defined(__SANITIZE_ADDRESS__)
#define CCB_RECORD_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CCB_RECORD_POOL_POISON 1
#endif
#endif
#ifdef CCB_RECORD_POOL_POISON
#include <sanitizer/asan_interface.h>
#define CCB_RECORD_KEEP(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define CCB_RECORD_REUSE(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define CCB_RECORD_KEEP(block, size) ((void)(block), (void)(size))
#define CCB_RECORD_REUSE(block, size) ((void)(block), (void)(size))
#endif

namespace cc {
namespace extension {

// The blocks of one class of a timeline's small records (values, keyframes, properties),
// kept on a list of the thread once freed and given out again. A layout's read makes
// hundreds of them and leaving its screen frees them all, after which the allocator
// would serve the next read's from space it merged, a slow path per block. The list
// holds at most as many blocks as were alive at once; a subclass's larger blocks go to
// the allocator as usual.
template <class T>
class CCBRecordPool {
public:
    static void* take(std::size_t size)
    {
        FreeList& list = freeList();
        if (size == sizeof(T) && list.head) {
            Block* block = list.head;
            CCB_RECORD_REUSE(block, sizeof(T));
            list.head = block->next;
            return block;
        }
        return ::operator new(size);
    }

    static void give(void* pointer, std::size_t size)
    {
        if (size == sizeof(T)) {
            FreeList& list = freeList();
            list.head = new (pointer) Block{list.head};
            CCB_RECORD_KEEP(pointer, sizeof(T));
            return;
        }
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        ::operator delete(pointer);
    }

    // How many blocks this thread keeps; walks the list, for tests and diagnostics.
    static std::size_t kept()
    {
        std::size_t count = 0;
        for (Block* block = freeList().head; block; ++count) {
            CCB_RECORD_REUSE(block, sizeof(Block));
            Block* next = block->next;
            CCB_RECORD_KEEP(block, sizeof(Block));
            block = next;
        }
        return count;
    }

private:
    static_assert(sizeof(T) >= sizeof(void*), "a record holds the link of a free block");
    struct Block {
        Block* next;
    };
    // Its blocks go back to the allocator when the thread ends.
    struct FreeList {
        Block* head = nullptr;
        ~FreeList()
        {
            while (head) {
                CCB_RECORD_REUSE(head, sizeof(T));
                Block* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    };
    static FreeList& freeList()
    {
        thread_local FreeList list;
        return list;
    }
};

} // namespace extension
} // namespace cc

// The class-specific allocation of a pooled record class, inside its declaration.
#define CCB_POOLED_RECORD(Class)                                                              \
    static void* operator new(std::size_t size) { return CCBRecordPool<Class>::take(size); } \
    static void operator delete(void* pointer, std::size_t size) { CCBRecordPool<Class>::give(pointer, size); }
