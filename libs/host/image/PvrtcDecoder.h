#pragma once

#include <cstddef>

namespace host {

// Software decoder for PVRTC (version 1) compressed textures, for GPUs without
// the compressed formats. 4 bpp data has 4 x 4 pixel blocks, 2 bpp data 8 x 4;
// each block is 8 bytes, blocks in Morton order, and a level always has at
// least 2 x 2 blocks.
class PvrtcDecoder {
public:
    // Bytes of compressed data for one level of width x height pixels.
    static size_t levelSize(unsigned width, unsigned height, bool twoBitsPerPixel);

    // Decodes one level into width x height RGBA pixels (top row first, straight
    // alpha). Fails when the dimensions are not powers of two or the data is
    // shorter than levelSize. Without keepAlpha every alpha byte is 255 (the RGB
    // variants of the format).
    static bool decode(const unsigned char* data, size_t length, unsigned width, unsigned height,
                       bool twoBitsPerPixel, bool keepAlpha, unsigned char* rgba);

    // Decodes the rows [firstRow, firstRow + rows) of one level into rows x width RGBA
    // pixels, the same pixels decode gives them. Only the blocks those rows read are
    // unpacked, so a large level can be decoded a band at a time.
    static bool decodeRows(const unsigned char* data, size_t length, unsigned width, unsigned height,
                           bool twoBitsPerPixel, bool keepAlpha, unsigned firstRow, unsigned rows,
                           unsigned char* rgba);

    // The rows of a band of at most maxBytes of RGBA output: whole block rows (4 pixels),
    // at least one.
    static unsigned bandRows(unsigned width, size_t maxBytes);
};

} // namespace host
