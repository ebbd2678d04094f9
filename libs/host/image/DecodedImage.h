#pragma once

#include <cstddef>
#include <memory>

namespace host {

// A decoded picture: width x height pixels of R, G, B, A bytes, top row first,
// rows packed without padding. Without an alpha channel in the source every alpha
// byte is 255. PNG and TIFF colours come premultiplied by alpha, WebP colours straight.
struct DecodedImage {
    std::unique_ptr<unsigned char[]> pixels;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;
    // The colour channels are multiplied by alpha.
    bool premultiplied = false;

    void reset()
    {
        pixels.reset();
        width = height = 0;
        hasAlpha = premultiplied = false;
    }
};

// Multiplies the colour of each RGBA pixel by its alpha, rounding to nearest.
void premultiplyRGBA(unsigned char* pixels, size_t pixelCount);

// True when width and height are both between 1 and maxDimension (and fit 16 bits,
// the largest picture the engine handles); otherwise false, with the reason in readError().
bool dimensionsAcceptable(unsigned width, unsigned height, unsigned maxDimension);

// The decoders' reasons for refusing a picture whose stated size the data cannot fill,
// and one whose data is damaged.
extern const char* const kImpossibleSize;
extern const char* const kCorruptImage;

// An RGBA buffer of width x height pixels, or null when the allocation fails.
std::unique_ptr<unsigned char[]> allocateRGBA(unsigned width, unsigned height);

} // namespace host
