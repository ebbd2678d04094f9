#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#include <tiffio.h>

#include "host/ReadError.h"
#include "host/image/ImageDecoder.h"

namespace host {
namespace {

// How many bytes of samples one byte of strip data can at most become: stored as they
// are, run-length coded, or through a dictionary coder (LZW with 12-bit codes and
// deflate both stay below 4096; fax coding of 1-bit pictures aside, which this bound
// still admits for ordinary widths).
uint64_t maxExpansion(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        return 64;  // 2 bytes repeat one up to 128 times
    default:
        return 4096;
    }
}
// Largest single buffer libtiff may allocate for strips or tiles.
const tmsize_t kMaxSingleAllocation = 256 * 1024 * 1024;

struct MemoryFile {
    const unsigned char* data;
    uint64_t length;
    uint64_t pos;
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->pos >= file->length)
        return 0;
    uint64_t count = static_cast<uint64_t>(size);
    if (count > file->length - file->pos)
        count = file->length - file->pos;
    std::memcpy(buffer, file->data + file->pos, static_cast<size_t>(count));
    file->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->pos;
    else if (whence == SEEK_END)
        base = file->length;
    if (offset > UINT64_MAX - base)
        return static_cast<toff_t>(-1);
    file->pos = base + offset;
    return file->pos;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->length; }

int mapProc(thandle_t handle, void** base, toff_t* size)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<unsigned char*>(file->data);
    *size = file->length;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

int silentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The bytes of strip or tile data present in the file, each byte once however many
// strips claim it: what the pixels are made from, as opposed to padding.
uint64_t imageDataBytes(TIFF* tif, uint64_t length)
{
    const uint32_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    ranges.reserve(striles);
    for (uint32_t i = 0; i < striles; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tif, i);
        const uint64_t count = TIFFGetStrileByteCount(tif, i);
        if (offset < length && count > 0)
            ranges.emplace_back(offset, offset + std::min(count, length - offset));
    }
    std::sort(ranges.begin(), ranges.end());
    uint64_t total = 0, covered = 0;
    for (const auto& range : ranges) {
        const uint64_t start = std::max(range.first, covered);
        if (range.second > start)
            total += range.second - start;
        covered = std::max(covered, range.second);
    }
    return total;
}

bool decodeOpened(TIFF* tif, uint64_t length, unsigned maxDimension, DecodedImage& out)
{
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return refuse("TIFF without a size");
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    if (!dimensionsAcceptable(width, height, maxDimension))
        return false;
    const uint64_t sampleBytes = (static_cast<uint64_t>(width) * height * samples * bits + 7) / 8;
    if (sampleBytes > imageDataBytes(tif, length) * maxExpansion(tif))
        return refuse(kImpossibleSize);

    char message[1024] = {0};
    if (!TIFFRGBAImageOK(tif, message))
        return refuse("unsupported TIFF layout");
    TIFFRGBAImage image;
    std::memset(&image, 0, sizeof image);
    // Stop at the first strip or tile that cannot be read: a cut file is refused, not
    // shown with a hole.
    if (!TIFFRGBAImageBegin(&image, tif, 1, message))
        return refuse("unsupported TIFF layout");
    bool ok = image.width == width && image.height == height;
    std::unique_ptr<unsigned char[]> pixels;
    if (ok) {
        pixels = allocateRGBA(width, height);
        ok = pixels != nullptr;
    }
    if (ok) {
        image.req_orientation = ORIENTATION_TOPLEFT;
        // libtiff premultiplies unassociated alpha on the way.
        ok = TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(pixels.get()), width, height) != 0;
    }
    const bool alpha = image.alpha != 0;
    TIFFRGBAImageEnd(&image);
    if (!ok)
        return refuse(pixels ? kCorruptImage : "out of memory");

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The raster holds A, B, G, R in a native word; lay the bytes out as R, G, B, A.
    uint32_t* words = reinterpret_cast<uint32_t*>(pixels.get());
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        words[i] = __builtin_bswap32(words[i]);
#endif
    out.pixels = std::move(pixels);
    out.width = width;
    out.height = height;
    out.hasAlpha = out.premultiplied = alpha;
    return true;
}

} // namespace

bool decodeTiff(const unsigned char* data, size_t length, unsigned maxDimension, DecodedImage& out)
{
    out.reset();
    if (!data || length < 8)
        return refuse("not a TIFF image");
    MemoryFile file{data, static_cast<uint64_t>(length), 0};

    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return refuse("out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(options, silentHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silentHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAllocation);
    TIFF* tif = TIFFClientOpenExt("memory", "r", &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                                  mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return refuse("not a readable TIFF image");
    const bool ok = decodeOpened(tif, length, maxDimension > 65535 ? 65535 : maxDimension, out);
    TIFFClose(tif);
    if (!ok)
        out.reset();
    return ok;
}

} // namespace host
