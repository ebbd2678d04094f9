#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Under AddressSanitizer a block kept for reuse is marked unaddressable, so that a use
// after release is still caught there.
#if defined(__SANITIZE_ADDRESS__)
#define CCB_RECORD_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CCB_RECORD_POOL_POISON 1
#endif
#endif
#ifdef CCB_RECORD_POOL_POISON
#include <deque>
#include <sanitizer/asan_interface.h>
#define CCB_RECORD_KEEP(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define CCB_RECORD_REUSE(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define CCB_RECORD_KEEP(block, size) ((void)(block), (void)(size))
#define CCB_RECORD_REUSE(block, size) ((void)(block), (void)(size))
#endif

namespace cc {
namespace extension {

// Under the sanitizer a freed block waits behind this many others, unaddressable, before
// it is given out again (first in, first out, as the sanitizer's own quarantine does), so
// a record used after its release is caught even once the next records of its class are
// made. Without it blocks are given out again at once.
#ifdef CCB_RECORD_POOL_POISON
constexpr std::size_t kCCBRecordQuarantine = 1 << 14;
#else
constexpr std::size_t kCCBRecordQuarantine = 0;
#endif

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
        if (size == sizeof(T) && list.size() > kCCBRecordQuarantine) {
            void* block = list.take();
            CCB_RECORD_REUSE(block, sizeof(T));
            return block;
        }
        return ::operator new(size);
    }

    static void give(void* pointer, std::size_t size)
    {
        if (size == sizeof(T)) {
            freeList().keep(pointer);
            CCB_RECORD_KEEP(pointer, sizeof(T));
            return;
        }
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        ::operator delete(pointer);
    }

    // How many blocks this thread keeps, for tests and diagnostics.
    static std::size_t kept() { return freeList().size(); }

private:
#ifdef CCB_RECORD_POOL_POISON
    // The blocks in the order they were freed, the oldest given out first. Their links
    // are kept here, outside the poisoned blocks, where the leak checker follows them.
    class FreeList {
    public:
        void keep(void* block) { m_blocks.push_back(block); }
        void* take()
        {
            void* block = m_blocks.front();
            m_blocks.pop_front();
            return block;
        }
        std::size_t size() const { return m_blocks.size(); }
        // Its blocks go back to the allocator when the thread ends.
        ~FreeList()
        {
            for (void* block : m_blocks) {
                CCB_RECORD_REUSE(block, sizeof(T));
                ::operator delete(block);
            }
        }

    private:
        std::deque<void*> m_blocks;
    };
#else
    static_assert(sizeof(T) >= sizeof(void*), "a record holds the link of a free block");
    // The last block freed given out first, each block holding the link to the one
    // freed before it.
    class FreeList {
    public:
        void keep(void* block)
        {
            m_head = new (block) Block{m_head};
            ++m_size;
        }
        void* take()
        {
            Block* block = m_head;
            m_head = block->next;
            --m_size;
            return block;
        }
        std::size_t size() const { return m_size; }
        // Its blocks go back to the allocator when the thread ends.
        ~FreeList()
        {
            while (m_head)
                ::operator delete(static_cast<void*>(std::exchange(m_head, m_head->next)));
        }

    private:
        struct Block {
            Block* next;
        };
        Block* m_head = nullptr;
        std::size_t m_size = 0;
    };
#endif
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
