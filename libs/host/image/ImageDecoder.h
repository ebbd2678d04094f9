#pragma once

#include <cstddef>

#include "host/image/DecodedImage.h"

namespace host {

// Decodes PNG, JPEG and TIFF files held in memory, recognising the encoding from
// the bytes themselves. Headers are not trusted: a picture larger than
// maxDimension in either direction, or one whose claimed size cannot come from
// the bytes present, is refused before its pixels are allocated. Truncated or
// corrupt data fails; nothing is logged.
class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg, Tiff };

    static Format detect(const unsigned char* data, size_t length);

    // On failure out is left empty.
    static bool decode(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out);
};

// The individual decoders, for callers that already know the encoding.
bool decodePng(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out);
bool decodeJpeg(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out);
bool decodeTiff(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out);
// WebP (lossy or lossless) into straight-alpha RGBA; not recognised by ImageDecoder::decode,
// callers choose it by name.
bool decodeWebp(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out);

} // namespace host
