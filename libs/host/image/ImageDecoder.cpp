/*
 * Picks a picture's decoder from its leading bytes and runs it. Each call starts from a cleared
 * image and error, and leaves the image empty whenever decoding fails.
 */
#include "host/image/ImageDecoder.h"

#include <cstring>

#include "host/ReadError.h"

namespace host {

ImageDecoder::Format ImageDecoder::detect(const unsigned char* data, size_t length)
{
    // Null data is Unknown whatever the length.
    if (!data)
        return Format::Unknown;
    // The eight-byte PNG signature.
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (length >= 8 && std::memcmp(data, png, 8) == 0)
        return Format::Png;
    // The JPEG start-of-image marker followed by the first byte of the next marker.
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::Jpeg;
    if (length >= 4) {
        // Classic and big TIFF, both byte orders.
        if (data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0)
            return Format::Tiff;
        if (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43))
            return Format::Tiff;
    }
    return Format::Unknown;
}

bool ImageDecoder::decode(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out)
{
    // A failure leaves neither an earlier picture nor an earlier reason behind.
    out.reset();
    clearReadError();
    bool ok = false;
    switch (detect(data, length)) {
    case Format::Png:
        ok = decodePng(data, length, maxDimension, out);
        break;
    case Format::Jpeg:
        ok = decodeJpeg(data, length, maxDimension, out);
        break;
    case Format::Tiff:
        ok = decodeTiff(data, length, maxDimension, out);
        break;
    case Format::Unknown:
        refuse("not a PNG, JPEG or TIFF image");
        break;
    }
    // A decoder that fails midway may have filled part of the image; this drops it.
    if (!ok)
        out.reset();
    return ok;
}

} // namespace host
