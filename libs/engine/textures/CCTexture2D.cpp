/*
 * Wraps one GL 2D texture. initWithData creates and fills it; the image and text paths end there,
 * while the PVR and ETC paths end in adoptGLTexture, which takes over a name a file loader already
 * made. Every init first releases any texture the object held. Images with alpha are packed into a
 * process-wide default format, and PVR premultiplication is a process-wide flag too; both are read
 * at each later load, not applied to textures already made.
 */
#include "textures/CCTexture2D.h"

#include <cstring>
#include <memory>
#include <new>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "host/Memory.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "textures/CCTextureETC.h"
#include "textures/CCTexturePVR.h"

namespace cc {

namespace {

CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;
bool g_PVRHaveAlphaPremultiplied = false;

// Bits per pixel used for the unpack alignment; 0 for formats with no upload.
unsigned int bitsPerPixel(CCTexture2DPixelFormat format)
{
    switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888: return 32;
    case kCCTexture2DPixelFormat_RGB888: return 24;
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_AI88:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1: return 16;
    case kCCTexture2DPixelFormat_A8:
    case kCCTexture2DPixelFormat_I8: return 8;
    case kCCTexture2DPixelFormat_PVRTC4: return 4;
    case kCCTexture2DPixelFormat_PVRTC2: return 2;
    }
    return 0;
}

// GL format and type of the uploadable formats; false for the rest.
bool uploadFormat(CCTexture2DPixelFormat format, GLenum& glFormat, GLenum& glType)
{
    switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888: glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE; return true;
    case kCCTexture2DPixelFormat_RGB888: glFormat = GL_RGB, glType = GL_UNSIGNED_BYTE; return true;
    case kCCTexture2DPixelFormat_RGB565: glFormat = GL_RGB, glType = GL_UNSIGNED_SHORT_5_6_5; return true;
    case kCCTexture2DPixelFormat_A8: glFormat = GL_ALPHA, glType = GL_UNSIGNED_BYTE; return true;
    case kCCTexture2DPixelFormat_I8: glFormat = GL_LUMINANCE, glType = GL_UNSIGNED_BYTE; return true;
    case kCCTexture2DPixelFormat_AI88: glFormat = GL_LUMINANCE_ALPHA, glType = GL_UNSIGNED_BYTE; return true;
    case kCCTexture2DPixelFormat_RGBA4444: glFormat = GL_RGBA, glType = GL_UNSIGNED_SHORT_4_4_4_4; return true;
    case kCCTexture2DPixelFormat_RGB5A1: glFormat = GL_RGBA, glType = GL_UNSIGNED_SHORT_5_5_5_1; return true;
    default: return false;
    }
}

// 16-bit texels go to GL in native byte order.
void store16(unsigned char* out, unsigned int value)
{
    // Only the low 16 bits of the value are kept.
    const unsigned short v = static_cast<unsigned short>(value);
    std::memcpy(out, &v, 2);
}

} // namespace

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default), m_uPixelsWide(0), m_uPixelsHigh(0), m_uName(0),
      m_fMaxS(0), m_fMaxT(0), m_bHasPremultipliedAlpha(false), m_bHasMipmaps(false)
{
}

CCTexture2D::~CCTexture2D()
{
    m_pShaderProgram.reset();
    releaseGLTexture();
}

void CCTexture2D::releaseGLTexture()
{
    if (m_uName) {
        // m_uName 0 means no texture, so a second release does nothing.
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
    }
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) { m_pShaderProgram.reset(program); }

CCSize CCTexture2D::getContentSize()
{
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // A content size of 200 pixels at scale factor 2 gives 100 points.
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize)
{
    releaseGLTexture();
    const unsigned int bits = bitsPerPixel(pixelFormat);
    if (bits) {
        // The product is taken in 64 bits so a wide row cannot wrap before the division; 30 pixels
        // of RGB888 give 90 bytes.
        const unsigned int bytesPerRow = static_cast<unsigned int>((static_cast<unsigned long long>(pixelsWide) * bits) / 8);
        GLint alignment = 1;
        // The largest of 8, 4, 2 that divides the row: 90 bytes gives 2, a 64-pixel RGBA8888 row
        // of 256 bytes gives 8.
        if (bytesPerRow % 8 == 0)
            alignment = 8;
        else if (bytesPerRow % 4 == 0)
            alignment = 4;
        else if (bytesPerRow % 2 == 0)
            alignment = 2;
        // The unpack alignment stays set in GL after this call and applies to later uploads as
        // well.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }

    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLenum glFormat = 0, glType = 0;
    // PVRTC formats are not uploadable here, so the name exists with no storage and data is not
    // read.
    if (uploadFormat(pixelFormat, glFormat, glType))
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, glFormat, glType, data);

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The fraction of the texture the content covers: content 100 wide in 128 pixels gives
    // 0.78125. A zero size gives 0 instead of dividing by zero.
    m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    // Every data init resets the program to the position-texture shader and the alpha and mipmap
    // flags to false.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* uiImage)
{
    if (!uiImage || !uiImage->getData())
        return false;
    const unsigned int imageWidth = uiImage->getWidth();
    const unsigned int imageHeight = uiImage->getHeight();
    const int maxTextureSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // A negative maximum from the configuration refuses every image.
    if (maxTextureSize < 0 || imageWidth > static_cast<unsigned int>(maxTextureSize) ||
        imageHeight > static_cast<unsigned int>(maxTextureSize))
        return false;
    return initPremultipliedATextureWithImage(uiImage, imageWidth, imageHeight);
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height)
{
    const unsigned char* pixels = image->getData();
    const bool hasAlpha = image->hasAlpha();
    // Computed in size_t so width times height does not wrap in unsigned int.
    const size_t count = static_cast<size_t>(width) * height;

    CCTexture2DPixelFormat format;
    if (hasAlpha)
        format = g_defaultAlphaPixelFormat;
    else
        format = image->getBitsPerComponent() >= 8 ? kCCTexture2DPixelFormat_RGB888 : kCCTexture2DPixelFormat_RGB565;
    // Pixels can only be converted to these; any other default (I8, AI88, PVRTC) would
    // upload the RGBA bytes as something they are not.
    if (hasAlpha && format != kCCTexture2DPixelFormat_RGBA8888 && format != kCCTexture2DPixelFormat_RGB888 &&
        format != kCCTexture2DPixelFormat_RGB565 && format != kCCTexture2DPixelFormat_RGBA4444 &&
        format != kCCTexture2DPixelFormat_RGB5A1 && format != kCCTexture2DPixelFormat_A8)
        format = kCCTexture2DPixelFormat_RGBA8888;

    // Converted pixels, when the format needs them; freed right after the upload.
    const size_t sourceBytes = hasAlpha ? 4 : 3;
    std::unique_ptr<unsigned char[]> converted;
    auto convert = [&](size_t bytesPerPixel, void (*pixel)(const unsigned char*, unsigned char*)) {
        // nothrow makes a failed allocation return false from initWithImage instead of throwing.
        converted.reset(new (std::nothrow) unsigned char[count * bytesPerPixel]);
        if (!converted)
            return false;
        host::Memory::prepareForWriting(converted.get(), count * bytesPerPixel);
        for (size_t i = 0; i < count; ++i)
            pixel(pixels + i * sourceBytes, converted.get() + i * bytesPerPixel);
        return true;
    };
    bool ok = true;
    switch (format) {
    case kCCTexture2DPixelFormat_RGB565:
        ok = convert(2, [](const unsigned char* p, unsigned char* out) {
            // Top 5, 6 and 5 bits of red, green, blue: (255, 128, 0) gives 31<<11 | 32<<5 | 0 =
            // 0xFC00.
            store16(out, (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
        });
        break;
    case kCCTexture2DPixelFormat_RGBA4444:
        ok = convert(2, [](const unsigned char* p, unsigned char* out) {
            // Top 4 bits of each channel: (255, 128, 0, 255) gives 0xF80F.
            store16(out, (p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | (p[3] >> 4));
        });
        break;
    case kCCTexture2DPixelFormat_RGB5A1:
        ok = convert(2, [](const unsigned char* p, unsigned char* out) {
            // The single alpha bit is the top bit of alpha, so alpha of 128 or more is opaque and
            // below is transparent.
            store16(out, (p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 | (p[3] >> 7));
        });
        break;
    case kCCTexture2DPixelFormat_A8:
        // Keeps only the alpha byte, dropping the colour.
        ok = convert(1, [](const unsigned char* p, unsigned char* out) { out[0] = p[3]; });
        break;
    case kCCTexture2DPixelFormat_RGB888:
        // With alpha the fourth byte is dropped; an opaque RGB888 image is uploaded from its own
        // bytes and nothing is converted.
        if (hasAlpha)
            ok = convert(3, [](const unsigned char* p, unsigned char* out) { std::memcpy(out, p, 3); });
        break;
    default:
        // RGBA8888 uploads the image's bytes unchanged.
        break;
    }
    if (!ok)
        return false;

    // initWithData always returns true, so its result is not checked; the converted buffer is
    // freed when this function returns.
    initWithData(converted ? converted.get() : pixels, format, width, height,
                 CCSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())));
    // Must follow initWithData, which resets the flag to false.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool CCTexture2D::initWithString(const char* text, ccFontDefinition* textDefinition)
{
    if (!text || !textDefinition)
        return false;
    unsigned int vertical;
    switch (textDefinition->m_vertAlignment) {
    // Vertical code in the high nibble, horizontal in the low; top with centre gives 0x10 | 0x3 =
    // 0x13. An unknown vertical alignment refuses before any rendering.
    case kCCVerticalTextAlignmentTop: vertical = 0x10; break;
    case kCCVerticalTextAlignmentCenter: vertical = 0x30; break;
    case kCCVerticalTextAlignmentBottom: vertical = 0x20; break;
    default: return false;
    }
    // Any alignment other than left or centre takes the right code 0x2.
    unsigned int horizontal = 0x2;
    if (textDefinition->m_alignment == kCCTextAlignmentLeft)
        horizontal = 0x1;
    else if (textDefinition->m_alignment == kCCTextAlignmentCenter)
        horizontal = 0x3;
    const CCImage::ETextAlign align = static_cast<CCImage::ETextAlign>(vertical | horizontal);

    const _ccFontShadow& shadow = textDefinition->m_shadow;
    const _ccFontStroke& stroke = textDefinition->m_stroke;
    // A disabled shadow or stroke passes zeros in place of its stored values.
    const bool shadowOn = shadow.m_shadowEnabled, strokeOn = stroke.m_strokeEnabled;
    const ccColor3B& fill = textDefinition->m_fontFillColor;

    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    // Colour channels go from 0 to 255 down to 0 to 1.
    const bool rendered = image->initWithStringShadowStroke(
        text, ccSaturatedInt(textDefinition->m_dimensions.width), ccSaturatedInt(textDefinition->m_dimensions.height),
        align, textDefinition->m_fontName.c_str(), textDefinition->m_fontSize, fill.r / 255.0f, fill.g / 255.0f,
        fill.b / 255.0f, shadowOn, shadowOn ? shadow.m_shadowOffset.width : 0.0f,
        shadowOn ? shadow.m_shadowOffset.height : 0.0f, shadowOn ? shadow.m_shadowOpacity : 0.0f,
        shadowOn ? shadow.m_shadowBlur : 0.0f, strokeOn, strokeOn ? stroke.m_strokeColor.r / 255.0f : 0.0f,
        strokeOn ? stroke.m_strokeColor.g / 255.0f : 0.0f, strokeOn ? stroke.m_strokeColor.b / 255.0f : 0.0f,
        strokeOn ? stroke.m_strokeSize : 0.0f);
    // A failed render skips the upload; initWithImage then applies the size limit to the rendered
    // text.
    return rendered && initWithImage(image.get());
}

bool CCTexture2D::initWithPVRFile(const char* file)
{
    CCTexturePVR* pvr = new CCTexturePVR();
    // On failure the loader has released itself.
    if (!pvr->initWithContentsOfFile(file))
        return false;
    initWithLoadedPVR(pvr);
    // The texture has taken the loader's GL name, so the loader is released here.
    pvr->release();
    return true;
}

void CCTexture2D::initWithLoadedPVR(CCTexturePVR* pvr)
{
    // Set before its name is handed over by adoptGLTexture.
    pvr->setRetainName(true);
    adoptGLTexture(pvr->getName(), pvr->getWidth(), pvr->getHeight(), g_PVRHaveAlphaPremultiplied);
    m_ePixelFormat = pvr->getFormat();
    // A single level counts as no mipmaps.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
}

bool CCTexture2D::initWithETCFile(const char* file)
{
    CCTextureETC* etc = new CCTextureETC();
    const bool ok = etc->initWithFile(file);
    if (ok)
        adoptGLTexture(etc->getName(), etc->getWidth(), etc->getHeight(), true);
    etc->release();
    return ok;
}

void CCTexture2D::adoptGLTexture(GLuint name, unsigned int width, unsigned int height, bool premultiplied)
{
    releaseGLTexture();
    m_uName = name;
    // Loaded textures fill their whole storage, so the content covers it all and the content size
    // equals the pixel size.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = width;
    m_uPixelsHigh = height;
    m_tContentSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    m_bHasPremultipliedAlpha = premultiplied;
}

void CCTexture2D::setAliasTexParameters()
{
    ccGLBindTexture2D(m_uName);
    // A mipmap filter on a texture without mipmaps would leave it incomplete in GL ES, so plain
    // nearest is used then.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Only images loaded after this call use the new format.
void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { g_defaultAlphaPixelFormat = format; }

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    // Read by initWithLoadedPVR for each later PVR load.
    g_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

} // namespace cc
