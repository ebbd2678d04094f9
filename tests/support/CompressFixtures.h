#pragma once

// zlib, gzip and CCZ bytes for fixtures, made with zlib's own deflate, and Base64 text.

#include <cstdint>
#include <cstring>
#include <string>
#include <zlib.h>

namespace fixtures {

// zlib (RFC 1950) or gzip (RFC 1952) bytes of the input.
inline std::string deflateBytes(const std::string& input, bool gzip, int level = Z_BEST_COMPRESSION)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    deflateInit2(&stream, level, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string zlibBytes(const std::string& input) { return deflateBytes(input, false); }
inline std::string gzipBytes(const std::string& input) { return deflateBytes(input, true); }

// A CCZ file: 16-byte header (signature, compression type, version, reserved, length;
// big-endian fields) then the zlib stream.
inline std::string cczBytes(const std::string& content, const char* signature = "CCZ!", uint16_t type = 0,
                            uint16_t version = 2, uint32_t statedLength = UINT32_MAX)
{
    const uint32_t length = statedLength == UINT32_MAX ? static_cast<uint32_t>(content.size()) : statedLength;
    std::string out(16, '\0');
    std::memcpy(&out[0], signature, 4);
    out[4] = char(type >> 8), out[5] = char(type);
    out[6] = char(version >> 8), out[7] = char(version);
    out[12] = char(length >> 24), out[13] = char(length >> 16), out[14] = char(length >> 8), out[15] = char(length);
    return out + zlibBytes(content);
}

// Standard Base64 with padding.
inline std::string base64(const std::string& input)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < input.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(input[i])) << 16 | uint32_t(uint8_t(input[i + 1])) << 8 | uint8_t(input[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += alphabet[(n >> shift) & 63];
    }
    if (i < input.size()) {
        uint32_t n = uint32_t(uint8_t(input[i])) << 16;
        if (i + 1 < input.size())
            n |= uint32_t(uint8_t(input[i + 1])) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < input.size() ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace fixtures
