/*
 * Encodes in-memory bytes and pixels into the sample set's file formats with zlib, libpng and
 * libjpeg, and writes the results to disk. Every encoder returns its whole output as a
 * std::string, so results can be nested: cczBytes wraps zlibBytes, which calls deflateBytes.
 * writeFile is the only function that touches the file system.
 */
#include "SampleFormats.h"

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace sampleformats {

std::string deflateBytes(const std::string& input, bool gzip, int level)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // A window of 15 gives a zlib wrapper; adding 16 gives a gzip header and trailer instead.
    deflateInit2(&stream, level, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    // Sized past deflateBound so that the single Z_FINISH call below can finish the whole stream
    // in one pass.
    std::string out(deflateBound(&stream, static_cast<uLong>(input.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer back to the bytes deflate actually produced.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

namespace {

// Writes low byte first: 0x02 at offset 4 becomes bytes 02 00 00 00.
void putLE32(std::string& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::string cczBytes(const std::string& content)
{
    const uint32_t length = static_cast<uint32_t>(content.size());
    std::string out(16, '\0');
    std::memcpy(&out[0], "CCZ!", 4);
    out[7] = 2;  // version; type 0 is zlib
    // The length is stored high byte first in bytes 12 to 15: 0x01020304 becomes 01 02 03 04.
    // Bytes 8 to 11 stay zero.
    for (int i = 0; i < 4; ++i)
        out[12 + i] = static_cast<char>(length >> (24 - 8 * i));
    return out + zlibBytes(content);
}

std::string base64(const std::string& bytes)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three input bytes becomes four characters, and a short last group is padded
    // with '='. For example, the single byte 0x4D gives n = 0x4D0000, which yields indices 19 and
    // 16, so the output is "TQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (left > 1)
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (left > 2)
            n |= uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += left > 1 ? kAlphabet[(n >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::string encodePng(unsigned width, unsigned height, const std::vector<uint8_t>& samples, const PngLayout& layout)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On any error libpng jumps back here; the structs are freed and an empty string is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    // libpng hands its output to this callback in chunks, and each chunk is appended to out.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only whole RGB triples count; one or two trailing bytes are ignored.
    std::vector<png_color> palette(layout.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {layout.palette[3 * i], layout.palette[3 * i + 1], layout.palette[3 * i + 2]};
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // Depends on the header just written, so samples must hold at least height times this many
    // bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(height);
    for (unsigned y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string jpegBytes(int width, int height, const std::vector<uint8_t>& rgba, int quality)
{
    jpeg_compress_struct compress;
    jpeg_error_mgr errors;
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, quality, TRUE);
    jpeg_start_compress(&compress, TRUE);
    // libjpeg receives RGB only; each row copies the first three bytes of every four-byte pixel,
    // dropping alpha.
    std::vector<unsigned char> row(size_t(width) * 3);
    while (compress.next_scanline < compress.image_height) {
        const uint8_t* source = rgba.data() + size_t(compress.next_scanline) * width * 4;
        for (int x = 0; x < width; ++x)
            std::memcpy(&row[size_t(x) * 3], source + size_t(x) * 4, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    // jpeg_mem_dest allocated buffer with malloc, so it is copied out and then released with free.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string pvrRgba8888(int width, int height, const std::vector<uint8_t>& rgba)
{
    // The 52-byte version 3 header; fields not set below stay zero, including the metadata size at
    // offset 48.
    std::string file(52, '\0');
    std::memcpy(&file[0], "PVR\3", 4);
    putLE32(file, 4, 0x02);  // premultiplied alpha
    putLE32(file, 8, 0x61626772);  // channel order "rgba"
    putLE32(file, 12, 0x08080808);  // eight bits each
    putLE32(file, 24, static_cast<uint32_t>(height));
    putLE32(file, 28, static_cast<uint32_t>(width));
    putLE32(file, 32, 1);  // depth
    putLE32(file, 36, 1);  // surfaces
    putLE32(file, 40, 1);  // faces
    putLE32(file, 44, 1);  // levels
    std::string pixels(rgba.size(), '\0');
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<char>((rgba[i + c] * alpha + 127) / 255);
        pixels[i + 3] = static_cast<char>(alpha);
    }
    return file + pixels;
}

bool writeFile(const std::string& root, const std::string& relativePath, const std::string& bytes)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += relativePath;
    // Creates each folder above the file in turn, and an existing folder (EEXIST) is not an error.
    // For root "out" and "a/b.png" it makes "out" and then "out/a". The search starts at index 1,
    // so a leading slash never produces an empty mkdir.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace sampleformats
