#pragma once

#include <string>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace host {
struct DecodedImage;
}

namespace cc {

// Horizontal alignment of text in its box.
enum CCTextAlignment {
    kCCTextAlignmentLeft,
    kCCTextAlignmentCenter,
    kCCTextAlignmentRight,
};

// Vertical placement of text in its box.
enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom,
};

// Shadow settings of a rendered text.
struct _ccFontShadow {
    bool m_shadowEnabled = false;
    CCSize m_shadowOffset;
    float m_shadowBlur = 0;
    float m_shadowOpacity = 0;
};

// Stroke settings of a rendered text.
struct _ccFontStroke {
    bool m_strokeEnabled = false;
    ccColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0;
};

// How a text is to be rendered, handed from the system-font label to the texture.
// Sizes are in pixels; a dimension of 0 means as large as the text needs.
struct _ccFontDefinition {
    std::string m_fontName;
    int m_fontSize = 0;
    CCTextAlignment m_alignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vertAlignment = kCCVerticalTextAlignmentTop;
    CCSize m_dimensions;
    ccColor3B m_fontFillColor = {255, 255, 255};
    _ccFontShadow m_shadow;
    _ccFontStroke m_stroke;
};
typedef _ccFontDefinition ccFontDefinition;

// A picture in memory: width x height pixels of R, G, B, A bytes, top row first.
// Made by decoding an image file (PNG, JPEG and TIFF recognised from their bytes;
// WebP), by copying raw RGBA pixels, or by rendering a text. Every successful
// initialisation yields four channels; the premultiplied flag says whether the
// colours are already multiplied by alpha. Headers are not trusted: a picture
// larger than the GPU's largest texture, or than its bytes could hold, is refused
// before its pixels are allocated.
class CCImage : public CCObject {
public:
    // The decoding path a caller asks for; the texture cache picks it from the file
    // extension. Jpg, Png, Tiff and UnKnown all go to the same decoder, which reads
    // the encoding from the data.
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown,
    };

    // High half: vertical placement (1 top, 3 centre, 2 bottom); low half: horizontal
    // alignment (1 left, 3 centre, 2 right).
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    CCImage();
    virtual ~CCImage();

    // Resolves the name through the file utilities, reads the file and decodes it.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);

    // Decodes (or, for kFmtRawData, copies) bytes the caller keeps owning. Raw data
    // must hold nWidth x nHeight pixels of four bytes.
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                           int nHeight = 0, int nBitsPerComponent = 8);

    // Renders a text with a system font into a premultiplied image. Colours run from
    // 0 to 1; sizes and offsets are in pixels. A box dimension of 0 takes the text's.
    bool initWithStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                    ETextAlign eAlignMask = kAlignCenter, const char* pFontName = 0, int nSize = 0,
                                    float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                    bool shadow = false, float shadowOffsetX = 0, float shadowOffsetY = 0,
                                    float shadowOpacity = 0, float shadowBlur = 0, bool stroke = false,
                                    float strokeR = 1, float strokeG = 1, float strokeB = 1, float strokeSize = 1);

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }

    unsigned char* getData() { return m_pData; }
    int getDataLen() { return m_nWidth * m_nHeight; }
    bool hasAlpha() { return m_bHasAlpha; }
    bool isPremultipliedAlpha() { return m_bPreMulti; }

    // The largest width or height an image may have: the GPU's largest texture once
    // known, else a fixed bound.
    static unsigned int maxImageSide();
    // Bounds the width and height of what this image decodes from now on below
    // maxImageSide() (a caller with a memory budget); 0 lifts the bound.
    void setMaxDecodedSide(unsigned int side) { m_uMaxDecodedSide = side; }

protected:
    bool _initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent,
                          bool bPreMulti);
    bool _initWithWebpData(void* pData, int nDataLen);
    // The platform decoder: PNG, JPEG or TIFF, recognised from the bytes.
    bool _initWithPlatformData(void* pData, int nDataLen);
    // Drops any pixels and returns to the state after construction.
    void clear();
    // Takes the pixels of a picture the host decoded.
    void adoptDecoded(host::DecodedImage& decoded);

    unsigned short m_nWidth;
    unsigned short m_nHeight;
    int m_nBitsPerComponent;
    unsigned char* m_pData;
    bool m_bHasAlpha;
    bool m_bPreMulti;

private:
    // The largest side a decode may give: maxImageSide(), or less when bounded.
    unsigned int decodedSideLimit() const;

    unsigned int m_uMaxDecodedSide;

    CCImage(const CCImage&) = delete;
    CCImage& operator=(const CCImage&) = delete;
};

} // namespace cc
