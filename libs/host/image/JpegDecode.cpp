#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "host/ReadError.h"
#include "host/image/ImageDecoder.h"

namespace host {
namespace {

// Every scan codes each block of its component with at least one bit, and a
// component can be subsampled 4 x 4 against the largest one: a picture of more
// pixels than this per byte of file cannot be real.
const uint64_t kMaxPixelsPerByte = 8 * 64 * 16;

struct JpegJob {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jmp_buf jump;
    const unsigned char* data = nullptr;
    size_t length = 0;
    unsigned maxDimension = 0;
    unsigned char* pixels = nullptr;  // new[]; handed to the caller on success
    unsigned char* cmykRow = nullptr; // new[]
    unsigned width = 0, height = 0;
};

void onError(j_common_ptr cinfo)
{
    JpegJob* job = static_cast<JpegJob*>(cinfo->client_data);
    longjmp(job->jump, 1);
}

// A file that ends early is refused rather than shown half grey.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        JpegJob* job = static_cast<JpegJob*>(cinfo->client_data);
        longjmp(job->jump, 1);
    }
}

void silent(j_common_ptr) {}

unsigned char scale(unsigned a, unsigned b)
{
    const unsigned t = a * b + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

bool run(JpegJob* job)
{
    if (setjmp(job->jump))
        return refuse(kCorruptImage);

    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->length));
    if (jpeg_read_header(&job->cinfo, TRUE) != JPEG_HEADER_OK)
        return refuse(kCorruptImage);

    const unsigned width = job->cinfo.image_width;
    const unsigned height = job->cinfo.image_height;
    if (!dimensionsAcceptable(width, height, job->maxDimension))
        return false;
    if (static_cast<uint64_t>(width) * height > static_cast<uint64_t>(job->length) * kMaxPixelsPerByte)
        return refuse(kImpossibleSize);

    const bool cmyk = job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK;
    job->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&job->cinfo);
    if (job->cinfo.output_width != width || job->cinfo.output_height != height ||
        job->cinfo.output_components != 4)
        return refuse("unsupported JPEG layout");

    job->pixels = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 4];
    if (!job->pixels)
        return refuse("out of memory");
    if (cmyk) {
        job->cmykRow = new (std::nothrow) unsigned char[static_cast<size_t>(width) * 4];
        if (!job->cmykRow)
            return refuse("out of memory");
    }
    // Files written by the common editors store CMYK inverted (255 = no ink).
    const bool inverted = job->cinfo.saw_Adobe_marker;
    while (job->cinfo.output_scanline < height) {
        unsigned char* out = job->pixels + static_cast<size_t>(job->cinfo.output_scanline) * width * 4;
        JSAMPROW row = cmyk ? job->cmykRow : out;
        if (jpeg_read_scanlines(&job->cinfo, &row, 1) != 1)
            return refuse(kCorruptImage);
        if (cmyk) {
            for (unsigned x = 0; x < width; ++x) {
                const unsigned char* s = job->cmykRow + x * 4;
                unsigned c = s[0], m = s[1], y = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[x * 4 + 0] = scale(c, k);
                out[x * 4 + 1] = scale(m, k);
                out[x * 4 + 2] = scale(y, k);
                out[x * 4 + 3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&job->cinfo);
    job->width = width;
    job->height = height;
    return true;
}

} // namespace

bool decodeJpeg(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out)
{
    out.reset();
    if (!data || length < 3)
        return refuse("not a JPEG image");

    std::unique_ptr<JpegJob> job(new (std::nothrow) JpegJob());  // zeroed: destroy is safe even if create never ran
    if (!job)
        return refuse("out of memory");
    job->data = data;
    job->length = length;
    job->maxDimension = maxDimension > 65535 ? 65535 : maxDimension;
    job->cinfo.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = onError;
    job->errors.emit_message = onMessage;
    job->errors.output_message = silent;
    job->cinfo.client_data = job.get();

    const bool ok = run(job.get());
    jpeg_destroy_decompress(&job->cinfo);
    delete[] job->cmykRow;
    if (!ok) {
        delete[] job->pixels;
        return false;
    }
    out.pixels.reset(job->pixels);
    out.width = job->width;
    out.height = job->height;
    out.hasAlpha = false;
    return true;
}

} // namespace host
