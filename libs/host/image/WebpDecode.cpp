/*
 * Decodes a WebP buffer into a newly allocated straight-alpha RGBA image. libwebp first reads the
 * header features to learn the size, and that size is checked against the caller's limit. The
 * pixels are then decoded directly into a buffer of our own, which moves into `out` only when the
 * decode succeeds.
 */
#include <cstdint>
#include <memory>
#include <webp/decode.h>

#include "host/ReadError.h"
#include "host/image/ImageDecoder.h"

namespace host {

bool decodeWebp(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out)
{
    // Done before any check, so each early return below leaves `out` reset rather than half
    // filled.
    out.reset();
    clearReadError();
    WebPDecoderConfig config;
    if (!data || length == 0 || !WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK)
        return refuse("not a WebP image");
    const int width = config.input.width, height = config.input.height;
    if (width <= 0 || height <= 0 || !dimensionsAcceptable(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                           maxDimension))
        return false;

    std::unique_ptr<unsigned char[]> pixels = allocateRGBA(static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!pixels)
        return refuse("out of memory");
    const size_t stride = static_cast<size_t>(width) * 4;
    config.output.colorspace = MODE_RGBA;  // straight alpha
    // With external memory, libwebp writes straight into `pixels`. The stride is four bytes a
    // pixel, so a width of 100 gives 400, and the buffer size is stride times height.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.get();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * static_cast<size_t>(height);
    const VP8StatusCode status = WebPDecode(data, length, &config);
    WebPFreeDecBuffer(&config.output);  // frees nothing of ours: the memory is external
    if (status != VP8_STATUS_OK)
        return refuse(kCorruptImage);
    out.pixels = std::move(pixels);
    out.width = static_cast<unsigned>(width);
    out.height = static_cast<unsigned>(height);
    // Reports only whether the file carries alpha; the buffer is four channels either way.
    out.hasAlpha = config.input.has_alpha != 0;
    out.premultiplied = false;
    return true;
}

} // namespace host
