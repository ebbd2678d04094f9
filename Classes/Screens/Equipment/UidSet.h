#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of item uids in one block, open addressing: the sale page looks up each of up to
// 3,000 rows at every change of the selection or of the prices, where a tree's nodes lie
// all over the heap (about a hundred instructions a look-up, against a dozen here).
class UidSet {
public:
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }

    bool contains(uint64_t uid) const
    {
        if (uid == kFree)
            return m_holdsFree;
        if (m_slots.empty())
            return false;
        for (size_t at = home(uid);; at = (at + 1) & mask()) {
            if (m_slots[at] == uid)
                return true;
            if (m_slots[at] == kFree)
                return false;
        }
    }

    // True when uid was not in the set.
    bool insert(uint64_t uid)
    {
        if (uid == kFree) {
            if (m_holdsFree)
                return false;
            m_holdsFree = true;
            ++m_size;
            return true;
        }
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        size_t at = home(uid);
        for (; m_slots[at] != kFree; at = (at + 1) & mask())
            if (m_slots[at] == uid)
                return false;
        m_slots[at] = uid;
        ++m_size;
        return true;
    }

    // True when uid was in the set.
    bool erase(uint64_t uid)
    {
        if (uid == kFree) {
            if (!m_holdsFree)
                return false;
            m_holdsFree = false;
            --m_size;
            return true;
        }
        if (m_slots.empty())
            return false;
        size_t hole = home(uid);
        for (; m_slots[hole] != uid; hole = (hole + 1) & mask())
            if (m_slots[hole] == kFree)
                return false;
        // The entries after the hole that would no longer be found move into it.
        for (size_t next = (hole + 1) & mask(); m_slots[next] != kFree; next = (next + 1) & mask()) {
            const size_t wanted = home(m_slots[next]);
            const bool reachesHole = hole <= next ? (wanted <= hole || wanted > next) : (wanted <= hole && wanted > next);
            if (reachesHole) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = kFree;
        --m_size;
        return true;
    }

    void clear()
    {
        m_slots.clear();
        m_shift = 64;
        m_size = 0;
        m_holdsFree = false;
    }

private:
    static constexpr uint64_t kFree = ~uint64_t(0);

    size_t mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing: the top bits of the product spread uids that count up.
    size_t home(uint64_t uid) const { return size_t((uid * 0x9E3779B97F4A7C15ull) >> m_shift); }

    void grow()
    {
        std::vector<uint64_t> old;
        old.swap(m_slots);
        const size_t capacity = old.empty() ? 16 : old.size() * 2;
        m_slots.assign(capacity, kFree);
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --m_shift;
        for (uint64_t uid : old)
            if (uid != kFree) {
                size_t at = home(uid);
                while (m_slots[at] != kFree)
                    at = (at + 1) & mask();
                m_slots[at] = uid;
            }
    }

    std::vector<uint64_t> m_slots;  // a power of two of them, kFree where free
    unsigned m_shift = 64;
    size_t m_size = 0;
    bool m_holdsFree = false;  // kFree itself, kept apart
};
