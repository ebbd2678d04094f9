#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>

#include "host/ReadError.h"
#include "host/Memory.h"
#include "host/image/ImageDecoder.h"

namespace host {
namespace {

// Deflate cannot expand more than about 1032:1, so a header whose rows need more
// inflated bytes than that from its image data is lying about its size.
const uint64_t kMaxDeflateRatio = 1032;

// The bytes of image data (IDAT chunks) present in the file; other chunks can pad a
// file to any size.
uint64_t imageDataBytes(const unsigned char* data, size_t length)
{
    uint64_t total = 0;
    size_t p = 8;  // after the signature
    while (p + 8 <= length) {
        const uint64_t chunk = (uint64_t(data[p]) << 24) | (uint64_t(data[p + 1]) << 16) |
                               (uint64_t(data[p + 2]) << 8) | data[p + 3];
        const size_t body = p + 8;
        const uint64_t present = std::min<uint64_t>(chunk, length - body);
        if (std::memcmp(data + p + 4, "IDAT", 4) == 0)
            total += present;
        if (chunk > length - body)
            break;
        p = body + static_cast<size_t>(chunk) + 4;  // and its CRC
    }
    return total;
}

struct PngJob {
    const unsigned char* data = nullptr;
    size_t length = 0;
    size_t pos = 0;
    unsigned maxDimension = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* pixels = nullptr;  // new[]; handed to the caller on success
    png_bytep* rows = nullptr;        // new[]
    unsigned width = 0, height = 0;
    bool hasAlpha = false;
    bool premultiplied = false;  // done row by row as the rows were read
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    PngJob* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (count > job->length - job->pos)
        png_error(png, "truncated");
    std::memcpy(out, job->data + job->pos, count);
    job->pos += count;
}

void onError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void onWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp lives in the job, never in
// locals with destructors.
bool run(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return refuse(kCorruptImage);

    png_set_read_fn(job->png, job, readBytes);
    // The size is checked below, after the header, so the refusal can say why.
    png_set_user_limits(job->png, 65535, 65535);
    png_read_info(job->png, job->info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(job->png, job->info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!dimensionsAcceptable(width, height, job->maxDimension))
        return false;

    const uint64_t channels = png_get_channels(job->png, job->info);
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * channels * bitDepth + 7) / 8;
    const uint64_t inflated = static_cast<uint64_t>(height) * (rowBytes + 1);
    if (inflated > imageDataBytes(job->data, job->length) * kMaxDeflateRatio)
        return refuse(kImpossibleSize);

    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(job->png);
    if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(job->png);
        alpha = true;
    }
    if (bitDepth == 16)
        png_set_scale_16(job->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(job->png);
    if (!alpha)
        png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    if (png_get_rowbytes(job->png, job->info) != static_cast<size_t>(width) * 4)
        return refuse("unsupported PNG layout");

    job->pixels = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 4];
    job->rows = new (std::nothrow) png_bytep[height];
    if (!job->pixels || !job->rows)
        return refuse("out of memory");
    Memory::prepareForWriting(job->pixels, static_cast<size_t>(width) * height * 4);
    for (png_uint_32 y = 0; y < height; ++y)
        job->rows[y] = job->pixels + static_cast<size_t>(y) * width * 4;
    if (passes == 1) {
        // Each row premultiplied while it is still in the cache: a pass over the whole
        // picture afterwards reads and writes it all from memory again.
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(job->png, job->rows[y], nullptr);
            if (alpha)
                premultiplyRGBA(job->rows[y], width);
        }
        job->premultiplied = alpha;
    } else {
        png_read_image(job->png, job->rows);
    }

    job->width = width;
    job->height = height;
    job->hasAlpha = alpha;
    return true;
}

} // namespace

bool decodePng(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out)
{
    out.reset();
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0)
        return refuse("not a PNG image");

    PngJob job;
    job.data = data;
    job.length = length;
    job.maxDimension = maxDimension > 65535 ? 65535 : maxDimension;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!job.png)
        return refuse("out of memory");
    job.info = png_create_info_struct(job.png);
    bool ok = job.info ? run(&job) : refuse("out of memory");
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    delete[] job.rows;
    if (!ok) {
        delete[] job.pixels;
        return false;
    }
    out.pixels.reset(job.pixels);
    out.width = job.width;
    out.height = job.height;
    out.hasAlpha = out.premultiplied = job.hasAlpha;
    if (out.hasAlpha && !job.premultiplied)
        premultiplyRGBA(out.pixels.get(), static_cast<size_t>(out.width) * out.height);
    return true;
}

} // namespace host
