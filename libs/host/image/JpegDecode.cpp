#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "host/ReadError.h"
#include "host/Memory.h"
#include "host/image/ImageDecoder.h"

namespace host {
namespace {

// Huffman coding spends at least one bit on the DC value of every 8 x 8 block of the
// most finely sampled component, which covers the picture pixel for pixel: more pixels
// than this per byte of scan data means scans are missing (say, all but those of a
// component subsampled 4 x 4, which would admit 16 times the pixels).
const uint64_t kMaxPixelsPerByte = 8 * 64;

// The bytes of entropy-coded scan data in the file: what the pixels are made from, as
// opposed to markers, tables and metadata, which can pad a file to any size.
uint64_t scanDataBytes(const unsigned char* data, size_t length)
{
    uint64_t total = 0;
    size_t p = 2;  // after SOI
    while (p + 1 < length) {
        if (data[p] != 0xFF) {
            ++p;
            continue;
        }
        const unsigned char marker = data[p + 1];
        p += 2;
        if (marker == 0xFF || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // fill byte, TEM, SOI and restarts stand alone
        if (marker == 0xD9 || p + 2 > length)
            break;  // EOI
        const size_t segment = (static_cast<size_t>(data[p]) << 8) | data[p + 1];
        p += segment;
        if (marker != 0xDA)
            continue;
        // SOS: entropy-coded data runs to the next marker other than a restart
        // (0xFF 0x00 is a stuffed data byte).
        const size_t start = p;
        while (p + 1 < length &&
               !(data[p] == 0xFF && data[p + 1] != 0x00 && !(data[p + 1] >= 0xD0 && data[p + 1] <= 0xD7)))
            ++p;
        if (p > start && p <= length)
            total += p - start;
    }
    return total;
}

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

// Scan data that is missing or damaged is refused rather than shown grey or garbled:
// the decoder only warns about it and fills in.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        longjmp(static_cast<JpegJob*>(cinfo->client_data)->jump, 1);
    default:
        break;  // an unknown colour transform or version number, a bad ICC profile: harmless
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
    if (static_cast<uint64_t>(width) * height > scanDataBytes(job->data, job->length) * kMaxPixelsPerByte)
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
    Memory::prepareForWriting(job->pixels, static_cast<size_t>(width) * height * 4);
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
