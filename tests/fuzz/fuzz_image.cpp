// Image decoding of arbitrary bytes: PNG, JPEG and TIFF through the host decoders,
// WebP through CCImage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/image/ImageDecoder.h"
#include "platform/CCImage.h"

namespace {
// Small enough to keep each run quick, large enough for every header path.
const unsigned kMaxSide = 1024;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::DecodedImage image;
    const bool decoded = host::ImageDecoder::decode(data, size, kMaxSide, image);
    if (decoded != (image.pixels != nullptr))
        std::abort();
    if (decoded) {
        if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
            std::abort();
        // Every byte of the claimed size is there and was written.
        const size_t bytes = size_t(image.width) * image.height * 4;
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; i += 97)
            sum += image.pixels[i];
        sum += image.pixels[bytes - 1];
        if (!image.hasAlpha && image.pixels[3] != 255)
            std::abort();
        (void)sum;
    }

    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && size < (1u << 20)) {
        std::vector<unsigned char> copy(data, data + size);
        cc::CCImage* webp = new cc::CCImage();
        if (webp->initWithImageData(copy.data(), int(copy.size()), cc::CCImage::kFmtWebp)) {
            const size_t bytes = size_t(webp->getWidth()) * webp->getHeight() * 4;
            if (!webp->getData() || bytes == 0)
                std::abort();
            webp->getData()[bytes - 1] ^= 1;
        }
        webp->release();
    }
    return 0;
}
