#pragma once

// Writers of binary property lists object by object, for lists no well-behaved
// writer would make (shared objects, repeated keys, hostile counts).

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

inline void putBigEndian(std::string& out, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Objects are added in order and referred to by index; references are 4 bytes and
// table offsets 8.
class BinaryPlist {
public:
    uint32_t add(std::string body)
    {
        m_objects.push_back(std::move(body));
        return static_cast<uint32_t>(m_objects.size() - 1);
    }

    // An object's marker with its count (4 bits, or an integer after 0xF).
    static std::string marker(unsigned kind, uint64_t count)
    {
        std::string out;
        if (count < 15) {
            out.push_back(static_cast<char>(kind << 4 | count));
        } else {
            out.push_back(static_cast<char>(kind << 4 | 0xF));
            out.push_back(0x13);
            putBigEndian(out, count, 8);
        }
        return out;
    }
    static std::string ascii(const std::string& text) { return marker(0x5, text.size()) + text; }
    static std::string array(const std::vector<uint32_t>& refs)
    {
        std::string out = marker(0xA, refs.size());
        for (uint32_t ref : refs)
            putBigEndian(out, ref, 4);
        return out;
    }
    static std::string dictionary(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& values)
    {
        std::string out = marker(0xD, keys.size());
        for (uint32_t ref : keys)
            putBigEndian(out, ref, 4);
        for (uint32_t ref : values)
            putBigEndian(out, ref, 4);
        return out;
    }

    std::string bytes(uint64_t top = 0) const
    {
        std::string out = "bplist00";
        std::vector<uint64_t> offsets;
        for (const std::string& body : m_objects) {
            offsets.push_back(out.size());
            out += body;
        }
        const uint64_t table = out.size();
        for (uint64_t offset : offsets)
            putBigEndian(out, offset, 8);
        out.append(6, '\0');
        out.push_back(8);
        out.push_back(4);
        putBigEndian(out, m_objects.size(), 8);
        putBigEndian(out, top, 8);
        putBigEndian(out, table, 8);
        return out;
    }

private:
    std::vector<std::string> m_objects;
};

} // namespace fixtures
