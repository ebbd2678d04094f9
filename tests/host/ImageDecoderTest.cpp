#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "host/image/ImageDecoder.h"

using fixtures::bytes;
using host::DecodedImage;
using host::ImageDecoder;

namespace {

std::vector<uint8_t> pixelAt(const DecodedImage& image, unsigned x, unsigned y)
{
    const unsigned char* p = image.pixels.get() + (size_t(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool decode(const std::string& file, DecodedImage& out, unsigned maxDimension = 4096)
{
    return ImageDecoder::decode(bytes(file), file.size(), maxDimension, out);
}

uint32_t crc32Of(const unsigned char* data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void expectNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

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
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::detect(bytes(c.bytes), c.bytes.size()), c.format) << c.bytes.size();
}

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
        expectNear(pixelAt(image, 5, 5), c.expected, 3);
        EXPECT_EQ(pixelAt(image, 15, 7)[3], 255);
    }
}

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
        if (ImageDecoder::detect(bytes(file), file.size()) == ImageDecoder::Format::Jpeg)
            needed -= 2;
        else if (ImageDecoder::detect(bytes(file), file.size()) == ImageDecoder::Format::Png)
            needed -= 12;
        for (size_t length = 0; length < needed; ++length) {
            const std::string cut(file.data(), length);
            DecodedImage out;
            ASSERT_FALSE(ImageDecoder::decode(bytes(cut), cut.size(), 4096, out)) << "length " << length;
            EXPECT_EQ(out.pixels, nullptr);
            EXPECT_EQ(out.width, 0u);
        }
    }
}

TEST(ImageDecoder, DimensionsAboveTheLimitAreRefused)
{
    const std::string png = fixtures::encodeRgbaPng(300, 2, fixtures::solid(300, 2, {1, 2, 3, 255}));
    const std::string jpeg = fixtures::encodeJpeg(300, 2, 1, fixtures::solid(300, 2, {9}));
    const std::string tiff = fixtures::encodeTiff(2, 300, fixtures::solid(2, 300, {1, 2, 3, 255}));
    for (const std::string* file : {&png, &jpeg, &tiff}) {
        DecodedImage image;
        EXPECT_TRUE(decode(*file, image, 300));
        EXPECT_FALSE(decode(*file, image, 299));
        EXPECT_EQ(image.pixels, nullptr);
    }
}

// A header claiming a picture far larger than the bytes present could ever hold.
TEST(ImageDecoder, SizesTheDataCannotHoldAreRefused)
{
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
    jpeg.replace(sof + 5, 4, dims, 4);
    EXPECT_FALSE(decode(jpeg, image, 16384));
}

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
