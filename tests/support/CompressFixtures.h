#pragma once

// zlib, gzip and CCZ bytes for fixtures, made with zlib's own deflate, and Base64 text.

#include <cstdint>
#include <cstring>
#include <string>
#include <zlib.h>

#include "SampleFormats.h"

namespace fixtures {

// zlib (RFC 1950) or gzip (RFC 1952) bytes of the input: the sample resources' writer.
inline std::string deflateBytes(const std::string& input, bool gzip, int level = Z_BEST_COMPRESSION)
{
    return sampleformats::deflateBytes(input, gzip, level);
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
inline std::string base64(const std::string& input) { return sampleformats::base64(input); }

} // namespace fixtures
