// The platform half of CCImage: the host's image decoders and text renderer.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/Memory.h"
#include "host/image/ImageDecoder.h"
#include "host/text/TextRenderer.h"
#include "platform/CCImage.h"
#include "support/ccLog.h"

namespace cc {

namespace {

// "fonts/Title Face.ttf" names the font "Title Face".
std::string bareFontName(const char* name)
{
    // A null name is treated as empty.
    std::string s = name ? name : "";
    const size_t slash = s.find_last_of('/');
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    const size_t dot = s.find_last_of('.');
    // dot > 0 keeps names that start with a dot whole. "a.b.ttf" becomes "a.b", and ".ttf" stays
    // ".ttf".
    if (dot != std::string::npos && dot > 0)
        s = s.substr(0, dot);
    return s;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // "a\nb" gives {"a", "b"}, "a\n" gives {"a", ""} and "" gives {""}. There is always at least
    // one piece, so even empty text is measured once.
    for (;;) {
        const size_t end = text.find('\n', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

} // namespace

bool CCImage::_initWithPlatformData(void* pData, int nDataLen)
{
    // Clearing first means a failed decode leaves the image empty rather than holding old pixels.
    clear();
    host::DecodedImage decoded;
    if (!host::ImageDecoder::decode(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen),
                                    decodedSideLimit(), decoded))
        return false;
    adoptDecoded(decoded);
    return true;
}

bool CCImage::_initWithWebpData(void* pData, int nDataLen)
{
    clear();
    host::DecodedImage decoded;
    if (!host::decodeWebp(static_cast<const unsigned char*>(pData), static_cast<size_t>(nDataLen), decodedSideLimit(),
                          decoded))
        return false;
    adoptDecoded(decoded);
    return true;
}

void CCImage::adoptDecoded(host::DecodedImage& decoded)
{
    m_nWidth = static_cast<unsigned short>(decoded.width);
    m_nHeight = static_cast<unsigned short>(decoded.height);
    m_nBitsPerComponent = 8;
    // Four channels always; opaque sources have alpha 255 throughout.
    m_bHasAlpha = true;
    m_bPreMulti = decoded.premultiplied;
    // The pixel buffer's ownership passes from the decoder result to the image.
    m_pData = decoded.pixels.release();
}

bool CCImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                                         const char* pFontName, int nSize, float textTintR, float textTintG,
                                         float textTintB, bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float shadowOpacity, float shadowBlur, bool stroke, float strokeR,
                                         float strokeG, float strokeB, float strokeSize)
{
    (void)shadowOpacity;  // the shadow keeps the platform's default colour
    clear();
    // Null text fails; empty text continues and is measured as one empty line.
    if (!pText)
        return false;
    const std::string text(pText);

    // The named font, else the system font at the same size.
    host::TextRenderer renderer;
    const float fontSize = static_cast<float>(nSize);
    // The font is looked up by its bare name; the method fails only when the system font cannot be
    // set either.
    if (!renderer.setFont(bareFontName(pFontName), fontSize) && !renderer.setSystemFont(fontSize))
        return false;

    // Measure each line alone; a constraint of 0 means none.
    const float unlimited = 2147483648.0f;
    const unsigned int requestedWidth = static_cast<unsigned int>(nWidth);
    const unsigned int requestedHeight = static_cast<unsigned int>(nHeight);
    const float constraintWidth = requestedWidth == 0 ? unlimited : static_cast<float>(requestedWidth);
    const float constraintHeight = requestedHeight == 0 ? unlimited : static_cast<float>(requestedHeight);
    float textWidth = 0, textHeight = 0;
    // The width is the widest line and the height is the sum of the line heights. Lines of 40x12
    // and 60x12 measure 60x24.
    for (const std::string& piece : splitLines(text)) {
        const host::TextSize size = renderer.measure(piece, constraintWidth, constraintHeight);
        if (size.width > textWidth)
            textWidth = size.width;
        textHeight += size.height;
    }
    // Rounded up to whole pixels before being compared with the requested box.
    textWidth = std::ceil(textWidth);
    textHeight = std::ceil(textHeight);

    int verticalOffset = 0;
    // Vertical alignment applies only when the box is taller than the text. In the high nibble,
    // 0x30 centres and 0x20 puts the text at the bottom; anything else keeps it at the top. For
    // nHeight 100 and text height 24, centring gives 38 and bottom gives 76.
    if (nHeight > textHeight) {
        switch (eAlignMask & 0xF0) {
        case 0x30:
            verticalOffset = static_cast<int>((nHeight - textHeight) * 0.5f);
            break;
        case 0x20:
            verticalOffset = static_cast<int>(nHeight - textHeight);
            break;
        default:
            break;
        }
    }

    // A requested size only ever enlarges the box; it never clips the text.
    double boxWidth = (nWidth > 0 && nWidth > textWidth) ? nWidth : textWidth;
    double boxHeight = (nHeight > 0 && nHeight > textHeight) ? nHeight : textHeight;

    // Room for the stroke around the text and for the shadow's offset.
    double marginX = 0, marginY = 0;
    // The stroke needs ceil(strokeSize) on each axis, and the shadow needs the whole-pixel size of
    // its offset; the larger one wins. Stroke 2.5 with shadow (-4, 1.7) gives marginX 4 and
    // marginY 3.
    if (stroke)
        marginX = marginY = std::ceil(strokeSize);
    if (shadow) {
        marginX = std::max<double>(marginX, std::abs(static_cast<int>(shadowOffsetX)));
        marginY = std::max<double>(marginY, std::abs(static_cast<int>(shadowOffsetY)));
    }
    // The margin is added once per axis, on the side where it is needed, not on both sides.
    boxWidth += marginX;
    boxHeight += marginY;

    // Like a bitmap context, an empty box cannot be drawn into; an oversized one is refused
    // before its pixels are allocated.
    const double maxSide = maxImageSide();
    // Written as a negated test, so NaN sizes are refused too.
    if (!(boxWidth >= 1 && boxHeight >= 1))
        return false;
    // The limits are checked in double before the int conversion, so the casts below stay in
    // range.
    if (boxWidth > maxSide || boxHeight > maxSide ||
        boxWidth * boxHeight > static_cast<double>(host::TextRenderer::kMaxCanvasPixels)) {
        CCLogRefusal("text", "a box of %.0f x %.0f pixels is larger than text is drawn in", boxWidth, boxHeight);
        return false;
    }
    const int width = static_cast<int>(boxWidth), height = static_cast<int>(boxHeight);
    // Four bytes per pixel, RGBA.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // An allocation failure returns false instead of throwing.
    unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
    if (!pixels)
        return false;
    host::Memory::prepareForWriting(pixels, bytes);
    // Zeroed memory is a fully transparent background.
    std::memset(pixels, 0, bytes);

    host::TextPaint paint;
    paint.fill[0] = textTintR, paint.fill[1] = textTintG, paint.fill[2] = textTintB;
    if (stroke) {
        paint.stroke = true;
        paint.strokeColour[0] = strokeR, paint.strokeColour[1] = strokeG, paint.strokeColour[2] = strokeB;
        paint.strokeWidth = strokeSize;
    }
    if (shadow) {
        paint.shadow = true;
        paint.shadowOffsetX = shadowOffsetX;
        paint.shadowOffsetY = shadowOffsetY;
        paint.shadowBlur = shadowBlur;
    }
    host::TextAlignment alignment = host::TextAlignment::Left;
    // In the low nibble, 2 means right and 3 means centre; every other value draws left.
    if ((eAlignMask & 0x0F) == 2)
        alignment = host::TextAlignment::Right;
    else if ((eAlignMask & 0x0F) == 3)
        alignment = host::TextAlignment::Center;

    // The text is drawn top-down from the vertical margin: a shadow cast upwards (positive
    // y offset) pushes the text down by the margin, one cast to the left pushes it right.
    const float x = shadowOffsetX < 0 ? static_cast<float>(marginX) : 0.0f;
    // With verticalOffset 38 and marginY 3, a shadow offset y of 2 gives y 38, so drawing starts
    // at 41. An offset y of -2 gives y 35, so drawing starts at 38.
    const float y = shadowOffsetY > 0 ? verticalOffset : verticalOffset - static_cast<float>(marginY);
    host::Canvas canvas{pixels, width, height};
    // The drawing area is the box minus its margins, so wrapping and alignment use the text's own
    // width.
    renderer.draw(text, x, static_cast<float>(marginY) + y, static_cast<float>(width - marginX),
                  static_cast<float>(height - marginY), alignment, paint, canvas);

    m_pData = pixels;
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    // The renderer's output is taken to be premultiplied RGBA at 8 bits per channel.
    m_bPreMulti = true;
    return true;
}

} // namespace cc
