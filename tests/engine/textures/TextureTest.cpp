/*
 * Checks how CCTexture2D builds GL textures from raw bytes, decoded images and rendered text,
 * using the texturetest fixture to draw each texture and read its texels back from the window.
 * Several tests change engine-wide state: the unpack alignment, the default alpha pixel format and
 * the content scale factor. Each either puts that state back itself or relies on the fixture's
 * SetUp and TearDown to reset it. The helpers here wrap new objects in reference-counted pointers
 * and build solid raw images for initWithImage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "TextureTestSupport.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"

using cc::CCImage;
using cc::CCRefPtr;
using cc::CCSize;
using cc::CCTexture2D;
using testsupport::Pixel;
using texturetest::near;

namespace {

// Adopts the new texture's initial reference, so dropping the pointer destroys the texture, as
// ShaderProgramIsRetainedAndReleased relies on.
CCRefPtr<CCTexture2D> newTexture() { return CCRefPtr<CCTexture2D>::adopt(new CCTexture2D()); }

// Builds a width x height image whose every pixel is the given RGBA bytes, passed as raw data with
// 8 bits per component. EXPECT_TRUE is used because gtest's fatal assertions only compile in
// functions returning void.
CCRefPtr<CCImage> rawImage(unsigned width, unsigned height, const std::vector<uint8_t>& pixel)
{
    std::vector<uint8_t> rgba = fixtures::solid(width, height, pixel);
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    EXPECT_TRUE(image->initWithImageData(rgba.data(), int(rgba.size()), CCImage::kFmtRawData, int(width),
                                         int(height), 8));
    return image;
}

// Reads live GL state, so it reports whatever the last upload left set.
GLint unpackAlignment()
{
    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    return value;
}

class Texture2DTest : public texturetest::TextureTest {};

// The expected alignment is the largest of 8, 4, 2 and 1 that divides the row length in bytes.
// RGBA8888 at width 2 is 8 bytes, giving 8. RGB888 at width 1 is 3 bytes, giving 1. RGB565 at
// width 1 is 2 bytes, giving 2. RGB888 at width 8 is 24 bytes, giving 8.
TEST_F(Texture2DTest, RowAlignmentFollowsTheBytesPerRow)
{
    struct Case {
        cc::CCTexture2DPixelFormat format;
        unsigned width;
        GLint alignment;
    } cases[] = {
        {cc::kCCTexture2DPixelFormat_RGBA8888, 1, 4}, {cc::kCCTexture2DPixelFormat_RGBA8888, 2, 8},
        {cc::kCCTexture2DPixelFormat_RGB888, 1, 1},   {cc::kCCTexture2DPixelFormat_A8, 3, 1},
        {cc::kCCTexture2DPixelFormat_RGB565, 1, 2},   {cc::kCCTexture2DPixelFormat_RGB888, 8, 8},
    };
    // 64 bytes cover the longest single row among the cases, 24 bytes.
    std::vector<uint8_t> data(64, 0x7F);
    for (const Case& c : cases) {
        // Resetting to 1 before each upload means any other value read back was set by
        // initWithData.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        CCRefPtr<CCTexture2D> texture = newTexture();
        EXPECT_TRUE(texture->initWithData(data.data(), c.format, c.width, 1, CCSize(float(c.width), 1)));
        EXPECT_EQ(unpackAlignment(), c.alignment) << c.format << " x " << c.width;
    }
}

TEST_F(Texture2DTest, DataInitRecordsGeometryAndUsesThePositionTextureProgram)
{
    std::vector<uint8_t> data(128 * 64 * 4, 0);
    CCRefPtr<CCTexture2D> texture = newTexture();
    // Content of 100 x 50 inside 128 x 64 pixels gives maxS 100 / 128 and maxT 50 / 64, both
    // 0.78125.
    ASSERT_TRUE(texture->initWithData(data.data(), cc::kCCTexture2DPixelFormat_RGBA8888, 128, 64, CCSize(100, 50)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 0.78125f);
    EXPECT_EQ(texture->getPixelsWide(), 128u);
    EXPECT_EQ(texture->getPixelsHigh(), 64u);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_EQ(texture->getShaderProgram(),
              cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    GLint filter = 0;
    // Reads the filter of whatever texture is bound, so this relies on initWithData leaving the
    // new texture bound.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);

    // PVRTC formats make a named texture without pixels.
    CCRefPtr<CCTexture2D> empty = newTexture();
    // A null data pointer is accepted for a PVRTC format.
    ASSERT_TRUE(empty->initWithData(nullptr, cc::kCCTexture2DPixelFormat_PVRTC4, 64, 64, CCSize(64, 64)));
    EXPECT_NE(empty->getName(), 0u);
    EXPECT_EQ(empty->getPixelFormat(), cc::kCCTexture2DPixelFormat_PVRTC4);
}

TEST_F(Texture2DTest, ContentSizeIsInPoints)
{
    std::vector<uint8_t> data(64 * 64 * 4, 0);
    CCRefPtr<CCTexture2D> texture = newTexture();
    texture->initWithData(data.data(), cc::kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 64));
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    // At a factor of 2, 64 pixels become 32 points. The factor goes back to 1 before any check, so
    // later tests see the usual scale.
    director->setContentScaleFactorForTesting(2);
    const CCSize points = texture->getContentSize();
    director->setContentScaleFactorForTesting(1);
    EXPECT_FLOAT_EQ(points.width, 32);
    EXPECT_FLOAT_EQ(points.height, 32);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 64);
}

TEST_F(Texture2DTest, ImagesUpToTheMaximumTextureSizeAreAccepted)
{
    const int maxSize = cc::CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    ASSERT_GT(maxSize, 0);
    CCRefPtr<CCTexture2D> fits = newTexture();
    EXPECT_TRUE(fits->initWithImage(rawImage(unsigned(maxSize), 1, {1, 2, 3, 4}).get()));
    // One pixel wider than the maximum must be refused and leave no GL name. This case is only
    // tried while the maximum is below 65535.
    if (maxSize < 65535) {
        CCRefPtr<CCTexture2D> tooWide = newTexture();
        EXPECT_FALSE(tooWide->initWithImage(rawImage(unsigned(maxSize) + 1, 1, {1, 2, 3, 4}).get()));
        EXPECT_EQ(tooWide->getName(), 0u);
    }
    CCRefPtr<CCTexture2D> none = newTexture();
    EXPECT_FALSE(none->initWithImage(nullptr));
    EXPECT_EQ(none->getName(), 0u);
}

// (255, 128, 0, 255) packs to 0xFC00 in RGB565, 0xF80F in RGBA4444 and 0xFC01 in RGB5A1;
// what GL hands back is each packed value widened again to 8 bits.
TEST_F(Texture2DTest, ImagesAreConvertedToTheDefaultAlphaFormat)
{
    // drawn is what GL hands back for the sampled texel, and near allows 1 per channel for
    // rounding. RGB5A1 maps alpha 127 to 0 and 128 to 255, so its single bit is set from 128 up.
    // RGB888 drops alpha to 255. A8 keeps only alpha.
    struct Case {
        cc::CCTexture2DPixelFormat format;
        std::vector<uint8_t> pixel;
        Pixel drawn;
    } cases[] = {
        {cc::kCCTexture2DPixelFormat_RGBA8888, {255, 128, 0, 255}, {255, 128, 0, 255}},
        {cc::kCCTexture2DPixelFormat_RGB565, {255, 128, 0, 255}, {255, 130, 0, 255}},
        {cc::kCCTexture2DPixelFormat_RGBA4444, {255, 128, 0, 255}, {255, 136, 0, 255}},
        {cc::kCCTexture2DPixelFormat_RGB5A1, {255, 128, 0, 255}, {255, 132, 0, 255}},
        {cc::kCCTexture2DPixelFormat_RGB5A1, {255, 128, 0, 127}, {255, 132, 0, 0}},
        {cc::kCCTexture2DPixelFormat_RGB5A1, {255, 128, 0, 128}, {255, 132, 0, 255}},
        {cc::kCCTexture2DPixelFormat_RGB888, {255, 128, 0, 10}, {255, 128, 0, 255}},
        {cc::kCCTexture2DPixelFormat_A8, {255, 128, 0, 77}, {0, 0, 0, 77}},
        // Formats RGBA pixels cannot become fall back to RGBA8888.
        {cc::kCCTexture2DPixelFormat_AI88, {255, 128, 0, 90}, {255, 128, 0, 90}},
        {cc::kCCTexture2DPixelFormat_PVRTC4, {255, 128, 0, 90}, {255, 128, 0, 90}},
    };
    for (const Case& c : cases) {
        // The fixture's TearDown puts the default back to RGBA8888 once the loop has changed it.
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        CCRefPtr<CCTexture2D> texture = newTexture();
        // A 3 x 2 image; texel (2, 1), read below, is its bottom-right pixel, since rows are
        // counted from the top.
        ASSERT_TRUE(texture->initWithImage(rawImage(3, 2, c.pixel).get()));
        const bool fallsBack = c.format == cc::kCCTexture2DPixelFormat_AI88 || c.format == cc::kCCTexture2DPixelFormat_PVRTC4;
        EXPECT_EQ(texture->getPixelFormat(), fallsBack ? cc::kCCTexture2DPixelFormat_RGBA8888 : c.format);
        // maxS of 1 shows the texture is exactly as wide as the 3-pixel image, with no padding
        // column.
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        draw(texture.get());
        EXPECT_TRUE(near(texel(2, 1), c.drawn)) << "format " << c.format << " alpha " << int(c.pixel[3]);
    }
}

TEST_F(Texture2DTest, PremultipliedFlagComesFromTheImage)
{
    // Decoded from PNG, the image reports premultiplied alpha, so white at alpha 128 is drawn as
    // 255 x 128 / 255 = 128 in every colour channel, which is exact.
    const std::string png = fixtures::encodeRgbaPng(1, 1, {255, 255, 255, 128});
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    ASSERT_TRUE(image->initWithImageData(const_cast<char*>(png.data()), int(png.size())));
    CCRefPtr<CCTexture2D> texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(image.get()));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    draw(texture.get());
    EXPECT_EQ(texel(0, 0), (Pixel{128, 128, 128, 128}));

    CCRefPtr<CCTexture2D> raw = newTexture();
    // The same pixel given as raw data is not flagged as premultiplied.
    ASSERT_TRUE(raw->initWithImage(rawImage(1, 1, {255, 255, 255, 128}).get()));
    EXPECT_FALSE(raw->hasPremultipliedAlpha());
}

TEST_F(Texture2DTest, StringsRenderWithTheDefinitionsAlignment)
{
    cc::ccFontDefinition definition;
    definition.m_fontName = "DejaVu Sans";
    definition.m_fontSize = 30;
    definition.m_dimensions = CCSize(200, 100);
    definition.m_alignment = cc::kCCTextAlignmentRight;
    definition.m_vertAlignment = cc::kCCVerticalTextAlignmentCenter;
    definition.m_fontFillColor = cc::ccc3(0, 255, 0);
    CCRefPtr<CCTexture2D> texture = newTexture();
    // The text is passed as UTF-8 bytes. The texture's size in pixels must equal the definition's
    // dimensions, 200 x 100.
    ASSERT_TRUE(texture->initWithString("\xE2\x96\x88", &definition));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, 200);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().height, 100);

    // The same text as an image aligned with code 0x32 (centre, right).
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    // Rendered with the same font, size and right alignment, this image is the reference that
    // every drawn texel must match.
    ASSERT_TRUE(image->initWithStringShadowStroke("\xE2\x96\x88", 200, 100, CCImage::kAlignRight, "DejaVu Sans", 30, 0,
                                                  1, 0));
    // Scale 1 is used because 200 texels at the default scale of 8 would span 1600 pixels, wider
    // than the fixture's 640-pixel viewport.
    draw(texture.get(), 1);
    // These track the bounds of fully opaque reference pixels. The start values lie outside the
    // image, so they stay put if nothing is opaque.
    int inkRight = -1, inkTop = 1000, inkBottom = -1;
    for (unsigned y = 0; y < 100; ++y) {
        for (unsigned x = 0; x < 200; ++x) {
            const unsigned char* p = image->getData() + (y * 200 + x) * 4;
            const Pixel drawnPixel = texel(x, y);
            ASSERT_EQ(drawnPixel, (Pixel{p[0], p[1], p[2], p[3]})) << x << "," << y;
            if (p[3] == 255) {
                inkRight = std::max(inkRight, int(x));
                inkTop = std::min(inkTop, int(y));
                inkBottom = std::max(inkBottom, int(y));
            }
        }
    }
    // Right alignment puts the ink within the last three of 200 columns, and centring puts the
    // middle of the inked rows within 8 of row 50.
    EXPECT_GE(inkRight, 197);
    EXPECT_NEAR((inkTop + inkBottom) / 2.0, 50, 8);
    EXPECT_EQ(texel(0, 0), (Pixel{0, 0, 0, 0}));

    // A vertical alignment value of 3 makes initWithString fail.
    definition.m_vertAlignment = static_cast<cc::CCVerticalTextAlignment>(3);
    CCRefPtr<CCTexture2D> refused = newTexture();
    EXPECT_FALSE(refused->initWithString("Hi", &definition));
}

TEST_F(Texture2DTest, ShaderProgramIsRetainedAndReleased)
{
    std::vector<uint8_t> data(4, 0);
    CCRefPtr<CCTexture2D> texture = newTexture();
    texture->initWithData(data.data(), cc::kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1));
    cc::CCGLProgram* program = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    // Only the change from this count is checked, so references held elsewhere do not matter.
    const unsigned before = program->retainCount();
    texture->setShaderProgram(program);
    EXPECT_EQ(program->retainCount(), before + 1);
    // Setting the program the texture already holds adds no second reference.
    texture->setShaderProgram(program);
    EXPECT_EQ(program->retainCount(), before + 1);
    const GLuint name = texture->getName();
    EXPECT_TRUE(glIsTexture(name));
    // Dropping the only reference destroys the texture, which must release the program and delete
    // its GL name.
    texture.reset();
    EXPECT_EQ(program->retainCount(), before);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(Texture2DTest, EtcFilesAreNotSupported)
{
    // The file holds 64 'x' bytes. initWithETCFile must fail and create no GL name.
    const std::string path = write("a.pkm", std::string(64, 'x'));
    CCRefPtr<CCTexture2D> texture = newTexture();
    EXPECT_FALSE(texture->initWithETCFile(path.c_str()));
    EXPECT_EQ(texture->getName(), 0u);
}

} // namespace
