/*
 * Builds texture files in memory. webpLossless encodes pixels with libwebp, while pvrV2 and pvrV3
 * fill a zeroed 52-byte header with little-endian 32-bit fields through putLE32. They then append
 * the metadata and level bytes exactly as given, so a test can make the stated lengths disagree
 * with the data. The pixel-format constants are passed to pvrV3 as its 64-bit format.
 */
#pragma once

// Writers of texture files the tests and the fuzz seeds need: lossless WebP, and PVR
// versions 2 and 3 with headers as given.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <webp/encode.h>

namespace fixtures {

inline std::string webpLossless(unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
    uint8_t* out = nullptr;
    // The stride is width*4 bytes, so rgba must hold width*height*4 bytes. The returned size is
    // the length of the encoded file that libwebp allocated in out.
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), int(width), int(height), int(width * 4), &out);
    std::string file(reinterpret_cast<const char*>(out), size);
    // The buffer was allocated by libwebp, so it is released with WebPFree once its bytes have
    // been copied into file.
    WebPFree(out);
    return file;
}

// Overwrites four bytes in place, lowest byte first, so offset+4 must lie within s. For example,
// 52 is written as 34 00 00 00.
inline void putLE32(std::string& s, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[offset + i] = char((v >> (8 * i)) & 0xFF);
}

// Version 2 header followed by the level data.
inline std::string pvrV2(uint32_t width, uint32_t height, uint32_t formatCode, const std::string& levels,
                         uint32_t alphaMask = 0xFF, uint32_t statedLength = UINT32_MAX)
{
    // Fields that are never set here stay zero, for example offset 12 and offsets 24 to 36.
    std::string file(52, '\0');
    putLE32(file, 0, 52);
    putLE32(file, 4, height);
    putLE32(file, 8, width);
    putLE32(file, 16, formatCode);
    // UINT32_MAX means "state the real level size". Any other value is written as it stands, so
    // statedLength 10 with 40 level bytes yields a header that understates the data.
    putLE32(file, 20, statedLength == UINT32_MAX ? uint32_t(levels.size()) : statedLength);
    putLE32(file, 40, alphaMask);
    std::memcpy(&file[44], "PVR!", 4);
    putLE32(file, 48, 1);
    return file + levels;
}

// Version 3 header, metadata, then the level data.
inline std::string pvrV3(uint32_t width, uint32_t height, uint64_t pixelFormat, uint32_t mipmaps,
                         const std::string& levels, uint32_t flags = 0, const std::string& metadata = std::string(),
                         uint32_t statedMetadata = UINT32_MAX)
{
    std::string file(52, '\0');
    std::memcpy(&file[0], "PVR\3", 4);
    putLE32(file, 4, flags);
    // The 64-bit format is split into its low word at offset 8 and its high word at offset 12.
    putLE32(file, 8, uint32_t(pixelFormat));
    putLE32(file, 12, uint32_t(pixelFormat >> 32));
    putLE32(file, 24, height);
    putLE32(file, 28, width);
    putLE32(file, 32, 1);
    putLE32(file, 36, 1);
    putLE32(file, 40, 1);
    putLE32(file, 44, mipmaps);
    // Uses the same sentinel as pvrV2: UINT32_MAX states the real metadata size, and any other
    // value is written unchanged.
    putLE32(file, 48, statedMetadata == UINT32_MAX ? uint32_t(metadata.size()) : statedMetadata);
    return file + metadata + levels;
}

const uint64_t kV3RGBA8888 = 0x0808080861626772ULL;
const uint64_t kV3RGBA4444 = 0x0404040461626772ULL;
const uint64_t kV3RGB565 = 0x0005060500626772ULL;
const uint64_t kV3RGB888 = 0x0008080800626772ULL;
const uint64_t kV3A8 = 0x0000000800000061ULL;
const uint64_t kV3L8 = 0x000000080000006CULL;
const uint64_t kV3LA88 = 0x000008080000616CULL;
const uint64_t kV3BGRA8888 = 0x0808080861726762ULL;
const uint64_t kV3PVRTC4RGBA = 3;
const uint64_t kV3PVRTC2RGB = 0;

} // namespace fixtures
