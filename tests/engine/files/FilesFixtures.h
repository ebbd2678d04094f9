#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "CompressFixtures.h"

namespace filesfixtures {

using fixtures::cczBytes;
using fixtures::deflateBytes;
using fixtures::gzipBytes;
using fixtures::zlibBytes;

// XOR of a scrambled CCZ file's words from offset 12 with the key stream of the key:
// XXTEA over a zeroed 1024-word block, first 512 words, then every 64th.
inline void scramble(std::string& file, const uint32_t key[4])
{
    std::vector<uint32_t> stream(1024, 0);
    const uint32_t delta = 0x9e3779b9;
    uint32_t sum = 0, z = stream[1023], y;
    for (int round = 0; round < 6; ++round) {
        sum += delta;
        uint32_t e = (sum >> 2) & 3;
        for (int p = 0; p < 1024; ++p) {
            y = stream[(p + 1) % 1024];
            stream[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            z = stream[p];
        }
    }
    size_t words = (file.size() - 12) / 4;
    size_t s = 0;
    auto apply = [&](size_t i) {
        uint32_t w;
        std::memcpy(&w, &file[12 + i * 4], 4);
        w ^= stream[s];
        s = (s + 1) % 1024;
        std::memcpy(&file[12 + i * 4], &w, 4);
    };
    size_t i = 0;
    for (; i < words && i < 512; ++i)
        apply(i);
    for (; i < words; i += 64)
        apply(i);
}

// Bytes that compress well but are not all alike.
inline std::string patterned(size_t length)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return out;
}

} // namespace filesfixtures
