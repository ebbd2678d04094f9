#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <tiffio.h>

#include "host/ReadError.h"
#include "host/image/ImageDecoder.h"

namespace host {
namespace {

// LZW with 12-bit codes and deflate both stay below this expansion (fax coding of
// 1-bit pictures aside, which this bound still admits for ordinary widths).
const uint64_t kMaxExpansion = 4096;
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
    if (sampleBytes > length * kMaxExpansion)
        return refuse(kImpossibleSize);

    char message[1024] = {0};
    if (!TIFFRGBAImageOK(tif, message))
        return refuse("unsupported TIFF layout");
    TIFFRGBAImage image;
    std::memset(&image, 0, sizeof image);
    if (!TIFFRGBAImageBegin(&image, tif, 0, message))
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
