/*
 * Tests the image decoder's format detection and its decoding of PNG, JPEG and TIFF into tightly
 * packed four-byte RGBA pixels, including premultiplied alpha, row order, dimension limits and the
 * refusal of cut, oversized or garbage input. Fixtures encode the sample images. Local helpers
 * read one pixel, call decode with a default limit, compute CRC-32 so that edited PNG chunks stay
 * valid, and hand-build a TIFF and a progressive JPEG whose structure can be made to claim more
 * than it holds. The failure tests expect a refused decode to leave null pixels and zero width,
 * and some compare host::readError() with exact messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "host/ReadError.h"
#include "host/image/ImageDecoder.h"

using fixtures::bytes;
using host::DecodedImage;
using host::ImageDecoder;

namespace {

// Reads the four bytes at (x, y) with a row stride of width * 4. For example, (3, 7) in a 9-wide
// image starts at byte (7 * 9 + 3) * 4 = 264. Nothing checks bounds, so the coordinates must lie
// inside the image.
std::vector<uint8_t> pixelAt(const DecodedImage& image, unsigned x, unsigned y)
{
    // The size_t cast comes before the multiply so that y * width cannot wrap in unsigned
    // arithmetic on large images.
    const unsigned char* p = image.pixels.get() + (size_t(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Passes the string's own size and, unless the caller says otherwise, a limit of 4096 per
// dimension.
bool decode(const std::string& file, DecodedImage& out, unsigned maxDimension = 4096)
{
    return ImageDecoder::decode(bytes(file), file.size(), maxDimension, out);
}

// Computes bitwise reflected CRC-32 with polynomial 0xEDB88320, an all-ones start and a final
// inversion, the checksum PNG chunks carry over their type and data.
uint32_t crc32Of(const unsigned char* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    // In the inner step, 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is XORed in only for set bits.
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// ASSERT_EQ inside a void helper returns only from this helper. On a size mismatch the calling
// test goes on and the channels are not compared.
void expectNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// A PNG needs all eight signature bytes, so seven give Unknown. TIFF is accepted in both byte
// orders and with the 43 marker ('+') as well as 42. WebP, GIF and empty input are Unknown.
TEST(ImageDecoder, DetectsEncodingFromLeadingBytes)
{
    struct Case {
        std::string bytes;
        ImageDecoder::Format format;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), ImageDecoder::Format::Png},
        {std::string("\xFF\xD8\xFF\xE0", 4), ImageDecoder::Format::Jpeg},
        {std::string("II*\0", 4), ImageDecoder::Format::Tiff},
        {std::string("MM\0*", 4), ImageDecoder::Format::Tiff},
        {std::string("II+\0", 4), ImageDecoder::Format::Tiff},
        {std::string("\x89PNG\r\n\x1a", 7), ImageDecoder::Format::Unknown},
        {std::string("RIFF\0\0\0\0WEBP", 12), ImageDecoder::Format::Unknown},
        {std::string("GIF89a", 6), ImageDecoder::Format::Unknown},
        {std::string(), ImageDecoder::Format::Unknown},
    };
    // The input size is streamed so that a failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::detect(bytes(c.bytes), c.bytes.size()), c.format) << c.bytes.size();
}

// The premultiplied values are channel * alpha / 255 rounded. Half-transparent white gives 255 *
// 128 / 255 = 128, and 25% blue gives 200 * 64 / 255 ≈ 50. Full transparency zeroes every channel.
TEST(ImageDecoder, PngWithAlphaComesPremultiplied)
{
    // Opaque orange, half-transparent white, transparent red, 25% blue.
    const std::vector<uint8_t> rgba = {255, 128, 0, 255, 255, 255, 255, 128, 255, 0, 0, 0, 0, 0, 200, 64};
    DecodedImage image;
    ASSERT_TRUE(decode(fixtures::encodeRgbaPng(4, 1, rgba), image));
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (std::vector<uint8_t>{128, 128, 128, 128}));
    EXPECT_EQ(pixelAt(image, 2, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(image, 3, 0), (std::vector<uint8_t>{0, 0, 50, 64}));
}

// Each case holds one two-pixel row encoded in a different PNG layout. Whatever the source depth
// or colour type, the expected output is 8-bit premultiplied RGBA.
TEST(ImageDecoder, PngVariantsExpandToRgba)
{
    using fixtures::PngOptions;
    struct Case {
        const char* name;
        PngOptions options;
        std::vector<uint8_t> samples;  // one row of two pixels
        bool hasAlpha;
        std::vector<uint8_t> first, second;  // premultiplied
    };
    PngOptions rgb;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    PngOptions grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    PngOptions greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    PngOptions grey1;
    grey1.colorType = PNG_COLOR_TYPE_GRAY;
    grey1.bitDepth = 1;
    PngOptions rgba16;
    rgba16.bitDepth = 16;
    PngOptions palette;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {200, 100, 50}};
    PngOptions paletteAlpha = palette;
    paletteAlpha.paletteAlpha = {255, 0};

    // In the 1-bit grey case, 0x40 is bits 0 then 1, so the pixels come out black and white. In
    // the 16-bit case, samples are big-endian pairs: the first pixel is opaque red and the second
    // has alpha 0, so it premultiplies to all zeros.
    const Case cases[] = {
        {"rgb", rgb, {10, 20, 30, 40, 50, 60}, false, {10, 20, 30, 255}, {40, 50, 60, 255}},
        {"grey", grey, {0, 200}, false, {0, 0, 0, 255}, {200, 200, 200, 255}},
        {"grey+alpha", greyAlpha, {200, 255, 200, 0}, true, {200, 200, 200, 255}, {0, 0, 0, 0}},
        {"grey 1 bit", grey1, {0x40}, false, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"rgba 16 bit", rgba16, {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}, true,
         {255, 0, 0, 255}, {0, 0, 0, 0}},
        {"palette", palette, {0x10}, false, {200, 100, 50, 255}, {10, 20, 30, 255}},
        {"palette+tRNS", paletteAlpha, {0x10}, true, {0, 0, 0, 0}, {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngOptions options = c.options;
        const std::vector<uint8_t>& samples = c.samples;
        // Palette cases are forced to 4 bits, so the single byte 0x10 holds two indices, high
        // nibble first. Index 1 maps to (200, 100, 50) and index 0 to (10, 20, 30). With tRNS,
        // index 1 gets alpha 0 and becomes all zeros.
        if (c.options.colorType == PNG_COLOR_TYPE_PALETTE)
            options.bitDepth = 4;
        DecodedImage image;
        ASSERT_TRUE(decode(fixtures::encodePng(2, 1, samples, options), image));
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        EXPECT_EQ(pixelAt(image, 0, 0), c.first);
        EXPECT_EQ(pixelAt(image, 1, 0), c.second);
    }
}

TEST(ImageDecoder, InterlacedPngKeepsRowOrder)
{
    std::vector<uint8_t> rgba;
    // Each pixel encodes its own position (red x * 20, green y * 20), so a pixel the interlace
    // passes put in the wrong place would show. For example, (3, 7) must read 60, 140.
    for (unsigned y = 0; y < 9; ++y)
        for (unsigned x = 0; x < 9; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 20), uint8_t(y * 20), 7, 255});
    fixtures::PngOptions options;
    options.interlaced = true;
    DecodedImage image;
    ASSERT_TRUE(decode(fixtures::encodePng(9, 9, rgba, options), image));
    EXPECT_EQ(pixelAt(image, 0, 0), (std::vector<uint8_t>{0, 0, 7, 255}));
    EXPECT_EQ(pixelAt(image, 8, 0), (std::vector<uint8_t>{160, 0, 7, 255}));
    EXPECT_EQ(pixelAt(image, 3, 7), (std::vector<uint8_t>{60, 140, 7, 255}));
}

// JPEG is lossy, so colours are compared within a tolerance. Alpha is always 255 and the channels
// are not scaled.
TEST(ImageDecoder, JpegIsOpaqueAndNotPremultiplied)
{
    struct Case {
        const char* name;
        int components;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"rgb", 3, {200, 60, 20}, {200, 60, 20, 255}},
        {"grey", 1, {90}, {90, 90, 90, 255}},
        // Inverted CMYK for pure red: no cyan ink (255), full magenta and yellow (0), no black (255).
        {"cmyk", 4, {255, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        ASSERT_TRUE(decode(fixtures::encodeJpeg(16, 8, c.components, fixtures::solid(16, 8, c.pixel)), image));
        EXPECT_EQ(image.width, 16u);
        EXPECT_EQ(image.height, 8u);
        EXPECT_FALSE(image.hasAlpha);
        // A tolerance of 3 absorbs compression error on a solid image.
        expectNear(pixelAt(image, 5, 5), c.expected, 3);
        // The bottom-right pixel's alpha checks that opacity reaches the last byte of the buffer.
        EXPECT_EQ(pixelAt(image, 15, 7)[3], 255);
    }
}

// Straight alpha is premultiplied on decode (255 * 128 / 255 = 128), while associated alpha passes
// through unchanged. A bottom-left origin flips the rows, and byte order and deflate must not
// change the samples.
TEST(ImageDecoder, TiffVariants)
{
    using fixtures::TiffOptions;
    TiffOptions unassociated;
    TiffOptions associated;
    associated.extraSample = EXTRASAMPLE_ASSOCALPHA;
    TiffOptions rgbBigEndian;
    rgbBigEndian.samplesPerPixel = 3;
    rgbBigEndian.bigEndian = true;
    TiffOptions bottomUp;
    bottomUp.samplesPerPixel = 3;
    bottomUp.orientation = ORIENTATION_BOTLEFT;
    TiffOptions deflated = unassociated;
    deflated.compression = COMPRESSION_ADOBE_DEFLATE;

    // Two rows of one pixel: top, bottom.
    struct Case {
        const char* name;
        TiffOptions options;
        std::vector<uint8_t> samples;
        bool hasAlpha;
        std::vector<uint8_t> top, bottom;
    } cases[] = {
        {"straight alpha", unassociated, {255, 255, 255, 128, 255, 0, 0, 255}, true, {128, 128, 128, 128},
         {255, 0, 0, 255}},
        {"premultiplied alpha", associated, {100, 0, 0, 128, 0, 0, 0, 0}, true, {100, 0, 0, 128}, {0, 0, 0, 0}},
        {"rgb, big-endian", rgbBigEndian, {1, 2, 3, 4, 5, 6}, false, {1, 2, 3, 255}, {4, 5, 6, 255}},
        // Rows stored bottom row first come out top row first.
        {"bottom-up", bottomUp, {1, 2, 3, 4, 5, 6}, false, {4, 5, 6, 255}, {1, 2, 3, 255}},
        {"deflate", deflated, {0, 255, 0, 255, 0, 0, 255, 255}, true, {0, 255, 0, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = fixtures::encodeTiff(1, 2, c.samples, c.options);
        // An empty string means the fixture could not write the TIFF.
        ASSERT_FALSE(file.empty());
        DecodedImage image;
        ASSERT_TRUE(decode(file, image));
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        EXPECT_EQ(pixelAt(image, 0, 0), c.top);
        EXPECT_EQ(pixelAt(image, 0, 1), c.bottom);
    }
}

// Every prefix of a valid file is refused: no format reports a cut file as decoded.
TEST(ImageDecoder, TruncatedFilesFail)
{
    // The pixels vary so that the JPEG and the compressed data are not trivially small. The RGB
    // copy drops every fourth byte, the alpha, for the three-component JPEG.
    std::vector<uint8_t> rgba;
    for (unsigned i = 0; i < 24 * 24; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i), 255});
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3)
            rgb.push_back(rgba[i]);
    const std::string files[] = {
        fixtures::encodeRgbaPng(24, 24, rgba),
        fixtures::encodeJpeg(24, 24, 3, rgb, 90),
        fixtures::encodeTiff(24, 24, rgba),
    };
    for (const std::string& file : files) {
        DecodedImage image;
        ASSERT_TRUE(decode(file, image));
        // Trailers after the last pixel need not be there: a JPEG's end marker (2
        // bytes), a PNG's IEND chunk (12 bytes).
        size_t needed = file.size();
        // Trailers are subtracted so that only cuts into the header or pixel data are expected to
        // fail, as the comment above explains.
        if (ImageDecoder::detect(bytes(file), file.size()) == ImageDecoder::Format::Jpeg)
            needed -= 2;
        else if (ImageDecoder::detect(bytes(file), file.size()) == ImageDecoder::Format::Png)
            needed -= 12;
        // This includes length 0, an empty buffer.
        for (size_t length = 0; length < needed; ++length) {
            const std::string cut(file.data(), length);
            DecodedImage out;
            ASSERT_FALSE(ImageDecoder::decode(bytes(cut), cut.size(), 4096, out)) << "length " << length;
            // A failed decode must leave the output empty, with no partial pixel buffer.
            EXPECT_EQ(out.pixels, nullptr);
            EXPECT_EQ(out.width, 0u);
        }
    }
}

// The limit is inclusive: 300 decodes and 299 is refused. The TIFF puts 300 in its height, so both
// dimensions are checked.
TEST(ImageDecoder, DimensionsAboveTheLimitAreRefused)
{
    const std::string png = fixtures::encodeRgbaPng(300, 2, fixtures::solid(300, 2, {1, 2, 3, 255}));
    const std::string jpeg = fixtures::encodeJpeg(300, 2, 1, fixtures::solid(300, 2, {9}));
    const std::string tiff = fixtures::encodeTiff(2, 300, fixtures::solid(2, 300, {1, 2, 3, 255}));
    for (const std::string* file : {&png, &jpeg, &tiff}) {
        DecodedImage image;
        EXPECT_TRUE(decode(*file, image, 300));
        EXPECT_FALSE(decode(*file, image, 299));
        // image still holds the pixels from the successful decode just before. The refused decode
        // must therefore clear an output that was already filled, not merely leave it alone.
        EXPECT_EQ(image.pixels, nullptr);
    }
}

// A header claiming a picture far larger than the bytes present could ever hold.
TEST(ImageDecoder, SizesTheDataCannotHoldAreRefused)
{
    // IHDR data starts at offset 16 (an 8-byte signature, a 4-byte length and a 4-byte type), with
    // width and height as big-endian words. The CRC covers the type and the 13 data bytes from
    // offset 12, 17 bytes in all, and is stored at 29. A limit of 16384 lets the dimensions pass,
    // so only the data-size bound can refuse.
    std::string png = fixtures::encodeRgbaPng(1, 1, {1, 2, 3, 255});
    // Rewrite IHDR to 16000 x 16000 and fix its CRC.
    const unsigned char size[8] = {0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80};
    png.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    const uint32_t crc = crc32Of(bytes(png) + 12, 17);
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.replace(29, 4, crcBytes, 4);
    DecodedImage image;
    EXPECT_FALSE(decode(png, image, 16384));

    std::string jpeg = fixtures::encodeJpeg(8, 8, 1, fixtures::solid(8, 8, {9}));
    // SOF0 height and width (big-endian) follow the marker, length and precision.
    const size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    const char dims[4] = {char(0x3E), char(0x80), char(0x3E), char(0x80)};
    // Height sits at sof + 5, after the 2-byte marker, the 2-byte length and the 1-byte precision;
    // width follows at sof + 7.
    jpeg.replace(sof + 5, 4, dims, 4);
    EXPECT_FALSE(decode(jpeg, image, 16384));
}

// A little-endian grey TIFF written by hand, so that its strips can lie: rowsPerStrip
// rows a strip, each stored as it is or as one PackBits literal run, then `padding`
// bytes more. Each strip's byte count covers its rows; a single strip's also covers
// the padding.
std::string greyTiff(uint32_t width, uint32_t height, uint32_t rowsPerStrip, bool packBits, size_t padding)
{
    // Appends the low `size` bytes of value, least significant first, to match the "II" byte
    // order.
    auto put = [](std::string& out, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Rounds up to whole strips; for example, 8 rows at 1 row per strip give 8 strips.
    const uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    // PackBits adds one header byte per literal run. For example, width 8 and 1 row give 9 bytes
    // per strip.
    const uint32_t stripBytes = width * rowsPerStrip + (packBits ? 1 : 0);
    const uint32_t ifd = 8, entries = 9;
    // The IFD at 8 has a 2-byte entry count, 9 twelve-byte entries and a 4-byte next-IFD offset,
    // so the offset array starts at 8 + 2 + 108 + 4 = 122.
    const uint32_t offsetsAt = ifd + 2 + entries * 12 + 4;
    const uint32_t countsAt = offsetsAt + 4 * strips;
    const uint32_t dataAt = countsAt + 4 * strips;
    std::string out("II*\0", 4);
    put(out, ifd, 4);
    put(out, entries, 2);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put(out, tag, 2);
        put(out, type, 2);
        put(out, count, 4);
        put(out, value, 4);
    };
    const uint16_t kShort = 3, kLong = 4;
    // The tags are ImageWidth, ImageLength, BitsPerSample, Compression (1 none, 32773 PackBits),
    // PhotometricInterpretation, StripOffsets, SamplesPerPixel, RowsPerStrip and StripByteCounts.
    // They are written in ascending order, as TIFF requires.
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    entry(258, kShort, 1, 8);
    entry(259, kShort, 1, packBits ? 32773 : 1);
    entry(262, kShort, 1, 1);  // black is zero
    // With one strip the value field holds the offset itself; with more it points to the array
    // written after the IFD. Tag 279 at 320 follows the same rule for byte counts.
    entry(273, kLong, strips, strips == 1 ? dataAt : offsetsAt);
    entry(277, kShort, 1, 1);
    entry(278, kLong, 1, rowsPerStrip);
    entry(279, kLong, strips, strips == 1 ? stripBytes + static_cast<uint32_t>(padding) : countsAt);
    put(out, 0, 4);
    if (strips > 1) {
        for (uint32_t i = 0; i < strips; ++i)
            put(out, dataAt + i * stripBytes, 4);
        for (uint32_t i = 0; i < strips; ++i)
            put(out, stripBytes, 4);
    }
    // With a single strip nothing was written into the array area, so this fills it with zeros up
    // to the data start.
    out.resize(dataAt);
    // A single strip with padding gets no sample bytes at all, so only the zero padding fills the
    // count it claims.
    for (uint32_t strip = 0; strip < strips && (strips > 1 || !padding); ++strip) {
        if (packBits)
            out.push_back(static_cast<char>(width * rowsPerStrip - 1));  // a literal run of the whole strip
        for (uint32_t i = 0; i < width * rowsPerStrip; ++i)
            out.push_back(static_cast<char>(i * 37 + strip));
    }
    return out + std::string(padding, '\0');
}

// A flat grey progressive JPEG whose luminance is sampled 4 x 4 against its two
// chroma components, with the chroma DC scans first, then the rest.
std::string progressiveJpegChromaFirst(unsigned side)
{
    // libjpeg's standard error manager is used, so an encoding error is handled by that library's
    // default behaviour.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and sets its size at finish, which is why it is
    // released with free afterwards.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = cinfo.image_height = side;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults are taken after the input colour space is set, since they depend on it. The
    // sampling and scan script set afterwards override them.
    jpeg_set_defaults(&cinfo);
    // The chroma components keep the sampling factors jpeg_set_defaults gave them, so luminance at
    // 4 sets its sampling relative to theirs.
    cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 4;
    // component, first and last coefficient
    const int order[6][3] = {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 63}, {1, 1, 63}, {2, 1, 63}};
    // Each scan codes one component. Ss = Se = 0 is a DC-only scan, and 1..63 carries the AC
    // coefficients. The chroma DC scans come first.
    jpeg_scan_info scans[6] = {};
    for (int i = 0; i < 6; ++i) {
        scans[i].comps_in_scan = 1;
        scans[i].component_index[0] = order[i][0];
        scans[i].Ss = order[i][1];
        scans[i].Se = order[i][2];
    }
    cinfo.scan_info = scans;
    cinfo.num_scans = 6;
    jpeg_start_compress(&cinfo, TRUE);
    // A uniform mid-grey row is written for every scanline.
    const std::vector<uint8_t> row(size_t(side) * 3, 128);
    while (cinfo.next_scanline < side) {
        JSAMPROW rowPointer = const_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}

// Damaged scan data is refused even when the decoder could fill it in, and the size
// bounds count the image data, so padding a file cannot make a huge claim possible.
TEST(ImageDecoder, CutScansAndPaddedClaimsAreRefused)
{
    DecodedImage image;
    // A file counts as refused only if decode fails with exactly the expected message and leaves
    // null pixels. Otherwise the actual outcome is reported as a failure.
    auto refused = [&](const std::string& file, const char* reason) {
        const bool ok = ImageDecoder::decode(bytes(file), file.size(), 16384, image);
        if (ok || host::readError() != reason)
            ADD_FAILURE() << (ok ? "decoded" : host::readError());
        return !ok && host::readError() == reason && image.pixels == nullptr;
    };
    const char* const corrupt = "corrupt or truncated image data";
    const char* const impossible = "claims more pixels than its data can hold";

    // A JPEG whose scan data stops halfway but which keeps its end marker.
    std::vector<uint8_t> grey;
    for (unsigned i = 0; i < 64 * 64; ++i)
        grey.push_back(static_cast<uint8_t>(i * 31 + i / 64 * 7));
    const std::string jpeg = fixtures::encodeJpeg(64, 64, 1, grey, 95);
    ASSERT_TRUE(decode(jpeg, image));
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // Scan data begins after the SOS marker plus its segment length, which counts its own two
    // bytes but not the marker.
    const size_t scanData = scan + 2 + ((static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]));
    // The file is cut halfway between the start of scan data and its end, then given an end marker
    // so that it still looks complete.
    EXPECT_TRUE(refused(jpeg.substr(0, (scanData + jpeg.size()) / 2) + "\xFF\xD9", corrupt));

    // A TIFF of 8 compressed strips cut after the second: what is left could hold
    // the picture, but 6 strips cannot be read.
    const std::string whole = greyTiff(8, 8, 1, true, 0);
    ASSERT_TRUE(decode(whole, image)) << host::readError();
    EXPECT_TRUE(refused(whole.substr(0, whole.size() - 6 * 9), corrupt));

    // 16384 x 16384 claimed by files padded with what is not image data: a JPEG with
    // 41 KB of comments, an uncompressed TIFF with 200 KB (its strip claims them, but
    // stored samples cannot expand), a PNG with a 1.1 MB private chunk.
    std::string bigJpeg = fixtures::encodeJpeg(8, 8, 1, fixtures::solid(8, 8, {9}));
    const size_t sof = bigJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    bigJpeg.replace(sof + 5, 4, "\x40\x00\x40\x00", 4);
    std::string comments;
    for (int i = 0; i < 41; ++i)
        comments += std::string("\xFF\xFE\x04\x02", 4) + std::string(1024, 'c');
    // The comments are inserted right after the 2-byte SOI marker.
    bigJpeg.insert(2, comments);
    EXPECT_GT(bigJpeg.size(), 41u * 1024);
    EXPECT_TRUE(refused(bigJpeg, impossible));

    // A progressive JPEG cut after the scans of its subsampled chroma, which the decoder
    // takes without a warning: 16 pixels per chroma block, the luminance never coded.
    const std::string progressive = progressiveJpegChromaFirst(2048);
    ASSERT_TRUE(ImageDecoder::decode(bytes(progressive), progressive.size(), 16384, image)) << host::readError();
    size_t thirdScan = 0;
    // This finds the third SOS marker, the first luminance scan. Everything before it is only the
    // two chroma DC scans.
    for (int i = 0; i < 3 && thirdScan != std::string::npos; ++i)
        thirdScan = progressive.find("\xFF\xDA", thirdScan + (i ? 2 : 0));
    ASSERT_NE(thirdScan, std::string::npos);
    EXPECT_TRUE(refused(progressive.substr(0, thirdScan) + "\xFF\xD9", impossible));

    // The file is one uncompressed strip with no sample bytes, only 200 KB of padding its count
    // claims.
    EXPECT_TRUE(refused(greyTiff(16384, 16384, 16384, false, 200 * 1024), impossible));

    std::string bigPng = fixtures::encodeRgbaPng(1, 1, {1, 2, 3, 255});
    bigPng.replace(16, 8, "\x00\x00\x40\x00\x00\x00\x40\x00", 8);
    auto crcBytes = [](const std::string& typeAndData) {
        const uint32_t crc = crc32Of(bytes(typeAndData), typeAndData.size());
        return std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    };
    // The IHDR CRC is recomputed after the size rewrite, as earlier in this file.
    bigPng.replace(29, 4, crcBytes(bigPng.substr(12, 17)));
    // A chunk's length field excludes its 4-byte type, hence the minus 4. Its CRC covers the type
    // and data.
    const std::string padding = "prVt" + std::string(1100 * 1024, 'p');
    const uint32_t paddingLength = static_cast<uint32_t>(padding.size() - 4);
    // The chunk is inserted at 33, right after IHDR (8 + 4 + 4 + 13 + 4).
    bigPng.insert(33, std::string{char(paddingLength >> 24), char(paddingLength >> 16), char(paddingLength >> 8),
                                  char(paddingLength)} +
                          padding + crcBytes(padding));
    EXPECT_TRUE(refused(bigPng, impossible));
}

// Each sample starts with a valid signature followed by junk. The last is a big-endian TIFF whose
// first IFD offset lies far past its 8 bytes.
TEST(ImageDecoder, GarbageIsRefused)
{
    const std::string samples[] = {
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\x7f'),
        std::string("\xFF\xD8\xFF", 3) + std::string(100, '\x00'),
        std::string("II*\0\x08\0\0\0", 8) + std::string(64, '\xFF'),
        std::string("MM\0*\xFF\xFF\xFF\xF0", 8),
    };
    for (const std::string& file : samples) {
        DecodedImage image;
        EXPECT_FALSE(decode(file, image));
        EXPECT_EQ(image.pixels, nullptr);
    }
}

} // namespace
