/*
 * Checks how CCImage decodes pictures and rasterises text by reading its pixels back. Encoded
 * fixtures from TextureTestSupport.h either go through decode or are written to files for
 * initWithImageFile. pixelAt reads one RGBA pixel, and inkBox finds the bounding box of pixels at
 * or above an alpha threshold. The text tests build expected sizes from host::TextRenderer
 * measurements. They compare ink positions between a plain rendering and one with a box,
 * alignment, stroke or shadow, so they check relative placement, not exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "cocoa/CCRefPtr.h"
#include "host/text/TextRenderer.h"
#include "platform/CCImage.h"

using cc::CCImage;
using cc::CCRefPtr;

namespace {

// Each test builds a fresh image owned by a CCRefPtr.
CCRefPtr<CCImage> newImage() { return CCRefPtr<CCImage>::adopt(new CCImage()); }

// Assumes 4 bytes per pixel in rows without padding: pixel (1,1) of a 2-wide image starts at byte
// (1*2+1)*4 = 12.
std::vector<unsigned char> pixelAt(CCImage* image, unsigned x, unsigned y)
{
    const unsigned char* p = image->getData() + (size_t(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool decode(CCImage* image, const std::string& bytes, CCImage::EImageFormat format)
{
    // The API takes a non-const char*, so the string's bytes go through const_cast with their
    // exact size.
    return image->initWithImageData(const_cast<char*>(bytes.data()), int(bytes.size()), format);
}

struct Box {
    // Starts inverted, so the first matching pixel sets all four edges; right still at -1 means no
    // pixel matched.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box inkBox(CCImage* image, int minAlpha)
{
    Box box;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // Alpha is byte 3; every pixel is visited, so cost grows with image area.
            if (pixelAt(image, x, y)[3] >= minAlpha) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class ImageTest : public texturetest::TextureTest {};

TEST_F(ImageTest, DecodesEachEncodingWithItsAlphaRule)
{
    // A half-transparent white pixel followed by an opaque red one.
    const std::vector<uint8_t> rgba = {255, 255, 255, 128, 200, 0, 0, 255};
    const std::string png = fixtures::encodeRgbaPng(2, 1, rgba);
    // Premultiplying the first pixel gives 255*128/255 = 128 per channel, hence {128,128,128,128}.
    // The JPEG case is lossy, so it allows a difference of 3.
    struct Case {
        const char* name;
        std::string bytes;
        CCImage::EImageFormat format;
        bool premultiplied;
        std::vector<unsigned char> first;
        int tolerance;
    } cases[] = {
        {"png", png, CCImage::kFmtPng, true, {128, 128, 128, 128}, 0},
        // The decoder reads the encoding from the bytes, whatever the caller says.
        {"png named unknown", png, CCImage::kFmtUnKnown, true, {128, 128, 128, 128}, 0},
        {"png named jpeg", png, CCImage::kFmtJpg, true, {128, 128, 128, 128}, 0},
        {"jpeg", fixtures::encodeJpeg(8, 8, 3, fixtures::solid(8, 8, {40, 90, 200})), CCImage::kFmtJpg, false,
         {40, 90, 200, 255}, 3},
        {"tiff", fixtures::encodeTiff(2, 1, rgba), CCImage::kFmtTiff, true, {128, 128, 128, 128}, 0},
        // WebP keeps straight alpha.
        {"webp", texturetest::webpLossless(2, 1, rgba), CCImage::kFmtWebp, false, {255, 255, 255, 128}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCRefPtr<CCImage> image = newImage();
        ASSERT_TRUE(decode(image.get(), c.bytes, c.format));
        // Every case, JPEG included, is expected to report alpha and 8 bits per component.
        EXPECT_TRUE(image->hasAlpha());
        EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(image->getBitsPerComponent(), 8);
        const std::vector<unsigned char> first = pixelAt(image.get(), 0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(first[i], c.first[i], c.tolerance) << i;
    }
}

TEST_F(ImageTest, RawPixelsAreCopiedWhenTheyAreAllThere)
{
    // 16 bytes is exactly 2x2 pixels at 4 bytes each.
    std::vector<unsigned char> white(16, 0xFF);
    CCRefPtr<CCImage> image = newImage();
    ASSERT_TRUE(image->initWithImageData(white.data(), 16, CCImage::kFmtRawData, 2, 2, 8));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    EXPECT_EQ(pixelAt(image.get(), 1, 1), (std::vector<unsigned char>{255, 255, 255, 255}));

    struct Bad {
        int length, width, height;
    } bad[] = {{16, 0, 2}, {16, 2, 0}, {16, -2, 2}, {15, 2, 2}, {16, 70000, 1}};
    for (const Bad& b : bad) {
        CCRefPtr<CCImage> refused = newImage();
        EXPECT_FALSE(refused->initWithImageData(white.data(), b.length, CCImage::kFmtRawData, b.width, b.height, 8))
            << b.width << "x" << b.height << " from " << b.length;
        // A refused init leaves no pixel data and a width of 0.
        EXPECT_EQ(refused->getData(), nullptr);
        EXPECT_EQ(refused->getWidth(), 0);
    }
}

TEST_F(ImageTest, EmptyMissingAndCorruptInputFails)
{
    unsigned char byte = 0;
    // Walks every value from kFmtJpg to kFmtUnKnown, relying on those enumerators being
    // consecutive.
    for (int format = CCImage::kFmtJpg; format <= CCImage::kFmtUnKnown; ++format) {
        CCRefPtr<CCImage> image = newImage();
        EXPECT_FALSE(image->initWithImageData(&byte, 0, CCImage::EImageFormat(format), 1, 1, 8)) << format;
        EXPECT_FALSE(image->initWithImageData(nullptr, 4, CCImage::EImageFormat(format), 1, 1, 8)) << format;
        EXPECT_EQ(image->getData(), nullptr);
    }
    // A file that exists but is empty must fail just like a missing one.
    write("empty.png", "");
    const std::string webp = texturetest::webpLossless(4, 4, fixtures::solid(4, 4, {1, 2, 3, 4}));
    const std::string files[] = {"missing.png", "empty.png"};
    for (const std::string& name : files) {
        CCRefPtr<CCImage> image = newImage();
        EXPECT_FALSE(image->initWithImageFile(name.c_str(), CCImage::kFmtPng)) << name;
    }
    // Covers a WebP cut short, a WebP header followed by junk, plain text, and a valid WebP
    // labelled as PNG. PNG is recognised whatever format is named, but WebP decodes only when
    // named.
    struct Corrupt {
        std::string bytes;
        CCImage::EImageFormat format;
    } corrupt[] = {
        {webp.substr(0, webp.size() - 4), CCImage::kFmtWebp},
        {std::string("RIFF\x10\0\0\0WEBPVP8L", 16) + std::string(8, '\xFF'), CCImage::kFmtWebp},
        {"not an image at all", CCImage::kFmtUnKnown},
        {webp, CCImage::kFmtPng},  // WebP only through its own path
    };
    for (const Corrupt& c : corrupt) {
        CCRefPtr<CCImage> image = newImage();
        EXPECT_FALSE(decode(image.get(), c.bytes, c.format));
        EXPECT_EQ(image->getData(), nullptr);
    }
}

TEST_F(ImageTest, LoadsFilesThroughTheFileUtilities)
{
    write("art/hero.png", fixtures::encodeRgbaPng(3, 2, fixtures::solid(3, 2, {0, 0, 255, 255})));
    CCRefPtr<CCImage> image = newImage();
    ASSERT_TRUE(image->initWithImageFile("art/hero.png", CCImage::kFmtPng));
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(pixelAt(image.get(), 2, 1), (std::vector<unsigned char>{0, 0, 255, 255}));
}

TEST_F(ImageTest, PicturesLargerThanTheGpuTakesAreRefusedBeforeDecoding)
{
    // maxImageSide is expected to equal the GPU's texture limit, capped at 65535.
    const int maxSide = cc::CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(maxSide, 0);
    EXPECT_EQ(CCImage::maxImageSide(), unsigned(std::min(maxSide, 65535)));
    // A lossless WebP of one colour is tiny whatever its size.
    const unsigned side = unsigned(maxSide) + 1;
    // One pixel over the limit; the WebP and the PNG of that width must both be refused.
    const std::string wide = texturetest::webpLossless(side, 1, fixtures::solid(side, 1, {9, 9, 9, 255}));
    CCRefPtr<CCImage> image = newImage();
    EXPECT_FALSE(decode(image.get(), wide, CCImage::kFmtWebp));
    const std::string png = fixtures::encodeRgbaPng(side, 1, fixtures::solid(side, 1, {9, 9, 9, 255}));
    EXPECT_FALSE(decode(image.get(), png, CCImage::kFmtPng));
}

// Text rendering: the box and margin rules, with real glyphs.

const char* const kFont = "DejaVu Sans";

// A width and height of 0 size the image to the text; a nonzero width also wraps lines into it.
CCRefPtr<CCImage> render(const char* text, int width = 0, int height = 0,
                         CCImage::ETextAlign align = CCImage::kAlignTopLeft, const char* font = kFont, int size = 20)
{
    CCRefPtr<CCImage> image = newImage();
    EXPECT_TRUE(image->initWithStringShadowStroke(text, width, height, align, font, size)) << text;
    return image;
}

// Asks host::TextRenderer for the font's line height, from which the expected image heights are
// built.
float lineHeight(const char* font = kFont, float size = 20)
{
    host::TextRenderer text;
    EXPECT_TRUE(text.setFont(font, size));
    return text.lineHeight();
}

TEST_F(ImageTest, TextLinesAreMeasuredSeparately)
{
    CCRefPtr<CCImage> wide = render("Hello there");
    CCRefPtr<CCImage> narrow = render("Hi");
    CCRefPtr<CCImage> both = render("Hi\nHello there");
    // The image is as wide as its widest line and as tall as two line heights, rounded up.
    EXPECT_EQ(both->getWidth(), wide->getWidth());
    EXPECT_EQ(both->getHeight(), int(std::ceil(2 * lineHeight())));
    EXPECT_EQ(wide->getHeight(), int(std::ceil(lineHeight())));
    EXPECT_GT(wide->getWidth(), narrow->getWidth());
    EXPECT_TRUE(both->hasAlpha());
    EXPECT_TRUE(both->isPremultipliedAlpha());
    EXPECT_EQ(both->getBitsPerComponent(), 8);
}

TEST_F(ImageTest, TextIsPlacedInTheRequestedBox)
{
    CCRefPtr<CCImage> alone = render("Hi");
    const int textHeight = alone->getHeight();
    // Threshold 128 leaves out faint edge pixels. This natural box is the reference for every
    // placement below.
    const Box natural = inkBox(alone.get(), 128);
    ASSERT_FALSE(natural.empty());

    struct Case {
        CCImage::ETextAlign align;
        int offset;  // rows from the top of the box to the top of the text
    } cases[] = {
        {CCImage::kAlignTopLeft, 0},
        {CCImage::kAlignLeft, (100 - textHeight) / 2},
        {CCImage::kAlignBottomLeft, 100 - textHeight},
    };
    // For example, if textHeight were 24, vertical centring would move the ink down (100-24)/2 =
    // 38 rows and bottom alignment 76.
    for (const Case& c : cases) {
        CCRefPtr<CCImage> boxed = render("Hi", 200, 100, c.align);
        EXPECT_EQ(boxed->getWidth(), 200);
        EXPECT_EQ(boxed->getHeight(), 100);
        EXPECT_EQ(inkBox(boxed.get(), 128).top, natural.top + c.offset) << std::hex << c.align;
    }

    // Horizontal alignment inside the box's width.
    CCRefPtr<CCImage> right = render("Hi", 200, 100, CCImage::kAlignRight);
    CCRefPtr<CCImage> centre = render("Hi", 200, 100, CCImage::kAlignCenter);
    const int textWidth = alone->getWidth();  // the line's width raised to whole pixels
    // The 1.5 tolerance lets the ink sit one pixel off the computed position after rounding.
    EXPECT_NEAR(inkBox(right.get(), 128).right, natural.right + 200 - textWidth, 1.5);
    EXPECT_NEAR(inkBox(centre.get(), 128).left, natural.left + (200 - textWidth) / 2.0, 1.5);
}

TEST_F(ImageTest, StrokeAndShadowWidenTheBox)
{
    // Only the shadow switch, its offsets, the stroke switch and the stroke size vary between
    // calls; every other argument is fixed.
    auto make = [](bool shadow, float dx, float dy, bool stroke, float strokeSize) {
        CCRefPtr<CCImage> image = newImage();
        EXPECT_TRUE(image->initWithStringShadowStroke("Hi", 0, 0, CCImage::kAlignTopLeft, kFont, 20, 1, 1, 1, shadow,
                                                      dx, dy, 0.5f, 0, stroke, 1, 0, 0, strokeSize));
        return image;
    };
    CCRefPtr<CCImage> plain = make(false, 0, 0, false, 0);
    CCRefPtr<CCImage> stroked = make(false, 0, 0, true, 1.5f);
    // A stroke of 1.5 is expected to add 2 pixels to each dimension.
    EXPECT_EQ(stroked->getWidth(), plain->getWidth() + 2);
    EXPECT_EQ(stroked->getHeight(), plain->getHeight() + 2);

    // A shadow up and to the left: the box grows by the offset, the text moves right
    // by the horizontal margin and down by the vertical one, the shadow fits above-left.
    CCRefPtr<CCImage> shadowed = make(true, -3, 2, false, 0);
    EXPECT_EQ(shadowed->getWidth(), plain->getWidth() + 3);
    EXPECT_EQ(shadowed->getHeight(), plain->getHeight() + 2);
    // Threshold 200 keeps only the solid text, so moved shows how far the text itself shifted.
    const Box text = inkBox(plain.get(), 200), moved = inkBox(shadowed.get(), 200);
    EXPECT_EQ(moved.left, text.left + 3);
    EXPECT_EQ(moved.top, text.top + 2);
    // The lower threshold 60 also takes in the fainter shadow, whose top-left corner lands where
    // the plain text's was.
    const Box shadow = inkBox(shadowed.get(), 60);
    EXPECT_EQ(shadow.left, text.left);
    EXPECT_EQ(shadow.top, text.top);

    // Down and to the right: the text stays put, the shadow goes into the margins.
    CCRefPtr<CCImage> below = make(true, 4, -5, false, 0);
    EXPECT_EQ(below->getWidth(), plain->getWidth() + 4);
    EXPECT_EQ(below->getHeight(), plain->getHeight() + 5);
    EXPECT_EQ(inkBox(below.get(), 200).left, text.left);
    EXPECT_EQ(inkBox(below.get(), 200).top, text.top);

    // The larger of stroke and shadow margins wins.
    CCRefPtr<CCImage> bothMargins = make(true, 1, 4, true, 2.2f);
    // The 2.2 stroke gives 3 against the shadow's dx of 1 across, and the shadow's dy of 4 beats
    // the stroke's 3 down, so each axis takes the larger margin.
    EXPECT_EQ(bothMargins->getWidth(), plain->getWidth() + 3);
    EXPECT_EQ(bothMargins->getHeight(), plain->getHeight() + 4);
}

TEST_F(ImageTest, FontNamesResolveOrFallBackToTheSystemFont)
{
    // A family name and a font file path are expected to pick the same face, checked by equal
    // widths.
    CCRefPtr<CCImage> named = render("Hello", 0, 0, CCImage::kAlignTopLeft, "DejaVu Sans Mono");
    CCRefPtr<CCImage> asPath = render("Hello", 0, 0, CCImage::kAlignTopLeft, "fonts/DejaVu Sans Mono.ttf");
    EXPECT_EQ(asPath->getWidth(), named->getWidth());

    host::TextRenderer system;
    ASSERT_TRUE(system.setSystemFont(20));
    // The huge limits keep the measurement to one unwrapped line, rounded up the way image widths
    // are.
    const int systemWidth = int(std::ceil(system.measure("Hello", 1e9f, 1e9f).width));
    CCRefPtr<CCImage> unknown = render("Hello", 0, 0, CCImage::kAlignTopLeft, "No Such Face Anywhere");
    CCRefPtr<CCImage> unnamed = render("Hello", 0, 0, CCImage::kAlignTopLeft, "");
    // An unknown name and an empty name both fall back to the system font.
    EXPECT_EQ(unknown->getWidth(), systemWidth);
    EXPECT_EQ(unnamed->getWidth(), systemWidth);
    EXPECT_EQ(unknown->getHeight(), int(std::ceil(system.lineHeight())));
}

TEST_F(ImageTest, ChineseTextRenders)
{
    // "Start the battle" in Simplified Chinese, in a Latin font: the glyphs come from a fallback.
    CCRefPtr<CCImage> image = render("\xE5\xBC\x80\xE5\xA7\x8B\xE6\x88\x98\xE6\x96\x97");
    // Four three-byte characters at size 20 are expected to span about 80 pixels, with ink near
    // both edges.
    EXPECT_NEAR(image->getWidth(), 80, 1);
    const Box ink = inkBox(image.get(), 128);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.left, 3);
    EXPECT_GE(ink.right, 76);

    // Wrapped between characters in a narrow box.
    CCRefPtr<CCImage> wrapped = render("\xE5\xBC\x80\xE5\xA7\x8B\xE6\x88\x98\xE6\x96\x97", 45);
    // A 45-pixel box holds two characters per line, so the four take two lines.
    EXPECT_EQ(wrapped->getWidth(), 45);
    EXPECT_EQ(wrapped->getHeight(), int(std::ceil(2 * lineHeight())));
}

TEST_F(ImageTest, FillColourIsBakedInPremultiplied)
{
    CCRefPtr<CCImage> image = newImage();
    // Colour components 1, 0.5 and 0 become bytes 255, 128 and 0. Threshold 255 finds fully
    // covered pixels, and sampling the box centre avoids the antialiased edges.
    ASSERT_TRUE(image->initWithStringShadowStroke("\xE2\x96\x88", 0, 0, CCImage::kAlignTopLeft, kFont, 30, 1, 0.5f, 0));
    const Box ink = inkBox(image.get(), 255);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(pixelAt(image.get(), (ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2),
              (std::vector<unsigned char>{255, 128, 0, 255}));
}

TEST_F(ImageTest, TextWithoutAnythingToDrawFails)
{
    CCRefPtr<CCImage> image = newImage();
    // Null text, empty text with no box, and a font size of 0 must each fail.
    EXPECT_FALSE(image->initWithStringShadowStroke(nullptr, 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_FALSE(image->initWithStringShadowStroke("", 0, 0, CCImage::kAlignCenter, kFont, 20));
    EXPECT_FALSE(image->initWithStringShadowStroke("Hi", 0, 0, CCImage::kAlignCenter, kFont, 0));
    // The failed inits leave no pixel data behind.
    EXPECT_EQ(image->getData(), nullptr);
    // A box beyond the largest texture is refused before anything is allocated.
    EXPECT_FALSE(image->initWithStringShadowStroke("Hi", 70000, 10, CCImage::kAlignCenter, kFont, 20));
    // An empty text in a given box is an empty picture of that box.
    EXPECT_TRUE(image->initWithStringShadowStroke("", 10, 10, CCImage::kAlignCenter, kFont, 20));
    // The image keeps the requested box size even though nothing is drawn.
    EXPECT_EQ(image->getWidth(), 10);
}

} // namespace
