#pragma once

#include <cstddef>
#include <new>

// Whether freed records are kept for reuse: not under AddressSanitizer, so that a use
// after release is still caught there.
#if defined(__SANITIZE_ADDRESS__)
#define CCB_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CCB_RECORD_POOL 0
#endif
#endif
#ifndef CCB_RECORD_POOL
#define CCB_RECORD_POOL 1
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
#if CCB_RECORD_POOL
        FreeList& list = freeList();
        if (size == sizeof(T) && list.head) {
            Block* block = list.head;
            list.head = block->next;
            return block;
        }
#endif
        return ::operator new(size);
    }

    static void give(void* pointer, std::size_t size)
    {
#if CCB_RECORD_POOL
        if (size == sizeof(T)) {
            FreeList& list = freeList();
            list.head = new (pointer) Block{list.head};
            return;
        }
#endif
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        (void)size;
        ::operator delete(pointer);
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
