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

namespace fixtures {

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
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, options.bitDepth, options.colorType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!options.palette.empty())
        png_set_PLTE(png, info, options.palette.data(), int(options.palette.size()));
    if (!options.paletteAlpha.empty())
        png_set_tRNS(png, info, options.paletteAlpha.data(), int(options.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(height);
    for (unsigned y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG from straight-alpha pixels.
inline std::string encodeRgbaPng(unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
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
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 4 ? JCS_CMYK : JCS_RGB);
    jpeg_set_defaults(&cinfo);
    if (components == 4)
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so flat colours come back nearly exact.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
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
    const int fd = mkstemp(path);
    if (fd < 0)
        return std::string();
    close(fd);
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
    out.reserve(size_t(width) * height * pixel.size());
    for (size_t i = 0; i < size_t(width) * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

inline const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

} // namespace fixtures
