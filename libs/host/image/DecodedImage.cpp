/*
 * Shared helpers for the image decoders: premultiplying alpha, checking a picture's stated size,
 * and allocating its RGBA buffer.
 */
#include "host/image/DecodedImage.h"

#include <cstdint>
#include <new>
#include <string>

#include "host/ReadError.h"
#include "host/Memory.h"

namespace host {

void premultiplyRGBA(unsigned char* pixels, size_t pixelCount)
{
    unsigned char* p = pixels;
    for (size_t i = 0; i < pixelCount; ++i, p += 4) {
        const unsigned a = p[3];
        // Opaque pixels are already their own premultiplied value.
        if (a == 255)
            continue;
        // Exact round(c * a / 255) without a division.
        for (int c = 0; c < 3; ++c) {
            // For example, colour 200 and alpha 100 give t = 20128. Then (20128 + 78) >> 8 = 78,
            // which is round(78.43).
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
        }
    }
}

const char* const kImpossibleSize = "claims more pixels than its data can hold";
const char* const kCorruptImage = "corrupt or truncated image data";

bool dimensionsAcceptable(unsigned width, unsigned height, unsigned maxDimension)
{
    // The cap holds however large a limit the caller passes.
    if (maxDimension > 65535)
        maxDimension = 65535;
    if (width < 1 || height < 1)
        return refuse("has no pixels");
    if (width > maxDimension || height > maxDimension)
        return refuse("larger than " + std::to_string(maxDimension) + " pixels a side");
    return true;
}

std::unique_ptr<unsigned char[]> allocateRGBA(unsigned width, unsigned height)
{
    // Four bytes per pixel; the product is taken in size_t.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
    Memory::prepareForWriting(pixels.get(), bytes);
    return pixels;
}

} // namespace host
