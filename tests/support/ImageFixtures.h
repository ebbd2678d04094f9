/*
 * Produces PNG, JPEG and TIFF file bytes from raw samples, plus solid-colour sample buffers to
 * feed them. PNG goes through the sample writer, JPEG is compressed in memory, and TIFF is written
 * to a temporary file and read back.
 */
#pragma once

// Writers of small image files for decoder and texture tests, made with the
// encoders of the same libraries.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include "SampleFormats.h"

namespace fixtures {

// The defaults give an 8-bit, non-interlaced RGBA image, which is what encodeRgbaPng relies on.
struct PngOptions {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
};

// `samples` holds the packed rows exactly as libpng expects them (16-bit samples big-endian).
inline std::string encodePng(unsigned width, unsigned height, const std::vector<uint8_t>& samples,
                             const PngOptions& options = PngOptions())
{
    sampleformats::PngLayout layout;
    layout.colorType = options.colorType;
    layout.bitDepth = options.bitDepth;
    layout.interlaced = options.interlaced;
    for (const png_color& colour : options.palette)
        layout.palette.insert(layout.palette.end(), {colour.red, colour.green, colour.blue});
    layout.paletteAlpha = options.paletteAlpha;
    return sampleformats::encodePng(width, height, samples, layout);
}

// An 8-bit RGBA PNG from straight-alpha pixels.
inline std::string encodeRgbaPng(unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
    // rgba is row-major with 4 bytes per pixel, so it must hold width * height * 4 bytes.
    return encodePng(width, height, rgba);
}

// components: 1 grey, 3 RGB, 4 CMYK (stored inverted, with the Adobe marker, as editors do).
inline std::string encodeJpeg(unsigned width, unsigned height, int components, const std::vector<uint8_t>& samples,
                              int quality = 95)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer itself and sets size when compression finishes, which is
    // why buffer is freed after copying.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Any component count other than 1 or 4 is compressed as RGB.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 4 ? JCS_CMYK : JCS_RGB);
    jpeg_set_defaults(&cinfo);
    if (components == 4)
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
    // With force_baseline TRUE, quantisation values are limited to 8 bits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so flat colours come back nearly exact.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        // Row n starts at n * width * components; for width 4 and 3 components, row 2 starts at
        // byte 24. samples must hold height such rows.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}

struct TiffOptions {
    int samplesPerPixel = 4;
    // Used only when samplesPerPixel is 2 or 4, where the last sample is declared as an extra
    // sample of this kind.
    int extraSample = EXTRASAMPLE_UNASSALPHA;  // for 2 or 4 samples
    bool bigEndian = false;
    int orientation = ORIENTATION_TOPLEFT;
    int compression = COMPRESSION_NONE;
};

// 8-bit samples, one strip per row. Written through a temporary file, as libtiff
// writes most simply to files.
inline std::string encodeTiff(unsigned width, unsigned height, const std::vector<uint8_t>& samples,
                              const TiffOptions& options = TiffOptions())
{
    char path[] = "/tmp/fixture-tiff-XXXXXX";
    // mkstemp fills in the XXXXXX part and creates the file. It is closed at once because libtiff
    // reopens it by path.
    const int fd = mkstemp(path);
    if (fd < 0)
        return std::string();
    close(fd);
    // The second mode letter picks the byte order: b for big-endian, l for little-endian.
    TIFF* tif = TIFFOpen(path, options.bigEndian ? "wb" : "wl");
    if (!tif)
        return std::string();
    const int spp = options.samplesPerPixel;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, options.orientation);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Three or more samples are tagged RGB; one or two are tagged grey with zero as black.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, options.compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    if (spp == 2 || spp == 4) {
        uint16_t extra = static_cast<uint16_t>(options.extraSample);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    for (unsigned y = 0; y < height; ++y)
        TIFFWriteScanline(tif, const_cast<uint8_t*>(samples.data() + size_t(y) * width * spp), y, 0);
    TIFFClose(tif);
    std::string out;
    // The file is read back in 4096-byte chunks. If it cannot be opened, the result is empty.
    if (FILE* f = std::fopen(path, "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            out.append(chunk, n);
        std::fclose(f);
    }
    std::remove(path);
    return out;
}

// Pixels of one colour.
inline std::vector<uint8_t> solid(unsigned width, unsigned height, std::vector<uint8_t> pixel)
{
    std::vector<uint8_t> out;
    // A 2 x 3 image of 4-byte pixels reserves 24 bytes.
    out.reserve(size_t(width) * height * pixel.size());
    for (size_t i = 0; i < size_t(width) * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// The pointer is only valid while s lives and is not changed.
inline const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

} // namespace fixtures
