/*
 * Lays out and rasterises text for TextRenderer. UTF-8 is decoded into code points, and each is
 * mapped to a glyph of the chosen face or of a fallback face. The glyphs are split into paragraphs
 * at newlines and wrapped greedily with break rules that allow breaks between CJK characters.
 * measure reports the wrapped size. draw renders outlines into float coverage planes for the fill
 * and an optional stroke, adds an optional blurred shadow, and composites premultiplied colour
 * over the canvas. Every public call opens an Impl::Use, which holds the font library and looks
 * the primary face up again, because faces are only kept open while the library is held.
 */
#include "host/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/Memory.h"
#include "host/text/FontLibrary.h"
#include FT_GLYPH_H
#include FT_STROKER_H

namespace host {
namespace {

// A null face marks a control character that is neither drawn nor advanced; advance is in pixels.
struct Glyph {
    FT_Face face;
    FT_UInt index;
    uint32_t codepoint;
    float advance;
};

// Width leaves out trailing spaces on a wrapped line but includes them on a paragraph's last line.
struct Line {
    size_t begin, end;  // glyphs [begin, end) of a paragraph
    float width;
};

// Malformed input becomes U+FFFD. A bad lead byte, a bad continuation byte, an overlong form, a
// surrogate or a value above 0x10FFFF each cost one replacement and skip only the lead byte, so
// the bytes after it are decoded afresh. A sequence cut short by the end of the text gives one
// replacement and stops decoding.
std::vector<uint32_t> decodeUtf8(std::string_view text)
{
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Lead bytes C0 and C1 fall to the else branch, since they could only start overlong
            // two-byte forms.
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // end - p counts the lead byte. For example, E4 B8 at the very end gives end - p = 2,
        // which is not more than extra = 2, so the sequence is cut off.
        if (end - p <= extra) {
            out.push_back(0xFFFD);
            break;
        }
        bool valid = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // For example, E4 B8 AD gives 4, then 4<<6|0x38 = 0x138, then 0x138<<6|0x2D = 0x4E2D. That
        // is above the three-byte minimum of 0x800, so it is kept.
        const uint32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(cp);
        p += extra + 1;
    }
    return out;
}

// Counts the ideographic space and the no-break space as spaces too.
bool isSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

bool isWide(uint32_t cp)
{
    // Covers CJK and Hangul blocks, compatibility and fullwidth forms, and the supplementary
    // ideographic planes; a line may break beside any of these.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Punctuation that may not start a line.
bool isClosing(uint32_t cp)
{
    switch (cp) {
    case '!': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}':
    case 0x2019: case 0x201D: case 0x2026: case 0x3001: case 0x3002: case 0x3009: case 0x300B:
    case 0x300D: case 0x300F: case 0x3011: case 0x3015: case 0xFF01: case 0xFF09: case 0xFF0C:
    case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF3D: case 0xFF5D:
        return true;
    default:
        return false;
    }
}

// Punctuation that may not end a line.
bool isOpening(uint32_t cp)
{
    switch (cp) {
    case '(': case '[': case '{': case 0x2018: case 0x201C: case 0x3008: case 0x300A: case 0x300C:
    case 0x300E: case 0x3010: case 0x3014: case 0xFF08: case 0xFF3B: case 0xFF5B:
        return true;
    default:
        return false;
    }
}

bool canBreakBefore(const std::vector<Glyph>& glyphs, size_t i)
{
    // Requires i of at least 1. A break is barred before a space (the space hangs instead), before
    // closing punctuation and after opening punctuation. Otherwise a break is allowed after a
    // space or next to a wide character, so it can fall between two ideographs but never inside a
    // Latin word.
    const uint32_t before = glyphs[i - 1].codepoint, here = glyphs[i].codepoint;
    if (isSpace(here) || isClosing(here) || isOpening(before))
        return false;
    return isSpace(before) || isWide(before) || isWide(here);
}

float lineWidth(const std::vector<Glyph>& glyphs, size_t begin, size_t end, bool dropTrailingSpaces)
{
    if (dropTrailingSpaces) {
        while (end > begin && isSpace(glyphs[end - 1].codepoint))
            --end;
    }
    float width = 0;
    for (size_t i = begin; i < end; ++i)
        width += glyphs[i].advance;
    return width;
}

// Greedy word wrap of one paragraph; spaces may hang past the width.
std::vector<Line> wrap(const std::vector<Glyph>& glyphs, float maxWidth)
{
    std::vector<Line> lines;
    const size_t n = glyphs.size();
    size_t start = 0;
    // An empty paragraph, such as one from a blank line, still yields one line, so it takes
    // vertical room.
    if (n == 0)
        lines.push_back({0, 0, 0});
    while (start < n) {
        float width = 0;
        size_t lastBreak = start;
        size_t i = start;
        for (; i < n; ++i) {
            if (i > start && canBreakBefore(glyphs, i))
                lastBreak = i;
            const float next = width + glyphs[i].advance;
            // A line grows until a non-space glyph would pass maxWidth. Spaces always fit, and the
            // first glyph of a line is always taken, so every line is non-empty and start always
            // advances.
            if (next > maxWidth && i > start && !isSpace(glyphs[i].codepoint))
                break;
            width = next;
        }
        if (i == n) {
            lines.push_back({start, n, lineWidth(glyphs, start, n, false)});
            break;
        }
        // Breaks at the last allowed point; with none, such as inside a long Latin word, breaks at
        // the overflowing glyph. For example, width 10 and advances 4, 4, 4 with no break point
        // give lines [0,2) and [2,3).
        const size_t end = lastBreak > start ? lastBreak : i;
        // Spaces hanging past the width stay in the line's glyph range but are left out of its
        // measured width.
        lines.push_back({start, end, lineWidth(glyphs, start, end, true)});
        start = end;
    }
    return lines;
}

// Clamped 0..1 colour to a byte.
float unit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A plane of zeros, its pages mapped in one call when it is large.
std::vector<float> zeroPlane(size_t area)
{
    std::vector<float> plane;
    // Reserving first gives the buffer its final address before the hint, and assign then fills it
    // without reallocating.
    plane.reserve(area);
    Memory::prepareForWriting(plane.data(), area * sizeof(float));
    plane.assign(area, 0.0f);
    return plane;
}

// A separable blur. The normalised kernel has sigma of half the radius and reaches 3 sigma; it is
// applied along rows into tmp and then along columns back into values. Samples past the edge count
// as zero, so coverage fades near the canvas border. For example, radius 4 gives sigma 2 and a
// reach of 6, a 13-tap kernel. A sigma of 0.05 or less, or NaN, leaves the values unchanged.
void gaussianBlur(std::vector<float>& values, int width, int height, float radius)
{
    const float sigma = radius / 2;
    if (!(sigma > 0.05f))
        return;
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(2 * reach + 1);
    float sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += kernel[k + reach] = std::exp(-(k * k) / (2 * sigma * sigma));
    for (float& k : kernel)
        k /= sum;
    std::vector<float> tmp(values.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int sx = x + k;
                if (sx >= 0 && sx < width)
                    acc += kernel[k + reach] * values[size_t(y) * width + sx];
            }
            tmp[size_t(y) * width + x] = acc;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int sy = y + k;
                if (sy >= 0 && sy < height)
                    acc += kernel[k + reach] * tmp[size_t(sy) * width + x];
            }
            values[size_t(y) * width + x] = acc;
        }
    }
}

} // namespace

struct TextRenderer::Impl {
    std::string name;  // of the font asked for; empty for the system font
    // When false, Use skips the font lookup entirely and primary stays null.
    bool found = false;
    float size = 0;
    // The font's face during a call. Faces may be closed between calls, so each call
    // holds the library and looks its face up again.
    mutable FT_Face primary = nullptr;
    // Glyph advances are cached, keyed by the face pointer mixed with the glyph index.
    mutable std::unordered_map<uint64_t, float> advances;  // by face slot and glyph
    mutable uint64_t closedFaces = 0;  // the library's count when `advances` was filled

    class Use {
    public:
        explicit Use(const Impl& impl)
        {
            FontLibrary& library = FontLibrary::instance();
            library.hold();
            // The name is kept rather than a face, and looked up through the library's own caches
            // on every call.
            impl.primary = !impl.found ? nullptr
                           : impl.name.empty() ? library.systemFace(impl.size)
                                               : library.namedFace(impl.name, impl.size);
            // A closed face's slot may be another face's now.
            if (library.closedFaces() != impl.closedFaces) {
                impl.advances.clear();
                impl.closedFaces = library.closedFaces();
            }
        }
        // Runs at scope exit, so a trim that may close faces happens only after the call has
        // finished using primary.
        ~Use() { FontLibrary::instance().release(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    Glyph glyphFor(uint32_t cp) const
    {
        // Other C0 controls, including carriage return, get a null face: draw skips them and they
        // add no width.
        if (cp < 0x20 && cp != '\t')
            return Glyph{nullptr, 0, cp, 0};  // control characters take no room
        FT_Face face = primary;
        // Every isSpace character except the ideographic space is looked up as an ASCII space, so
        // a tab takes a space's width. The glyph keeps its real code point for the break rules.
        FT_UInt index = FT_Get_Char_Index(face, isSpace(cp) && cp != 0x3000 ? ' ' : cp);
        // Index 0 is the missing glyph. The fallback is asked only then, and if no font has the
        // character, the primary's missing glyph is kept.
        if (index == 0) {
            if (FT_Face other = FontLibrary::instance().fallbackFace(cp, size)) {
                face = other;
                index = FT_Get_Char_Index(face, cp);
            }
        }
        return Glyph{face, index, cp, advance(face, index)};
    }

    float advance(FT_Face face, FT_UInt index) const
    {
        const uint64_t key = (reinterpret_cast<uintptr_t>(face) << 24) ^ index;
        auto found = advances.find(key);
        if (found != advances.end())
            return found->second;
        float value = 0;
        // Uses the unhinted linear advance in 16.16 pixels, so 0xA8000 gives 10.5. A failed load
        // is stored as 0 and is not retried.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            value = face->glyph->linearHoriAdvance / 65536.0f;
        advances.emplace(key, value);
        return value;
    }

    std::vector<std::vector<Glyph>> paragraphs(std::string_view text) const
    {
        // Starts with one empty paragraph, so empty text gives one paragraph and "a\n" gives two.
        std::vector<std::vector<Glyph>> out(1);
        for (uint32_t cp : decodeUtf8(text)) {
            if (cp == '\n')
                out.emplace_back();
            else
                out.back().push_back(glyphFor(cp));
        }
        return out;
    }

    // Metrics are in 26.6, so dividing by 64 gives pixels; without a face both are 0.
    float lineHeight() const { return primary ? primary->size->metrics.height / 64.0f : 0; }
    float ascender() const { return primary ? primary->size->metrics.ascender / 64.0f : 0; }

    size_t linesFitting(float height) const
    {
        // Always at least one line, even when height is below one line or no face is open. The
        // small slack keeps a height that is a whole number of lines from losing one to float
        // rounding, and the cap keeps an infinite height convertible.
        const float line = lineHeight();
        if (!(line > 0))
            return 1;
        const double n = std::floor(double(height) / line + 1e-4);
        return n < 1 ? 1 : (n > 1e9 ? size_t(1e9) : size_t(n));
    }
};

size_t TextRenderer::openFaces() { return FontLibrary::instance().faceCount(); }
uint64_t TextRenderer::closedFaces() { return FontLibrary::instance().closedFaces(); }

TextRenderer::TextRenderer() : m_impl(new Impl) {}
TextRenderer::~TextRenderer() = default;

bool TextRenderer::setFont(std::string_view name, float pixelSize)
{
    m_impl->name = std::string(name);
    m_impl->size = pixelSize;
    // Set before Use, so an empty name skips the lookup; afterwards it records whether a face was
    // resolved. The advance cache is cleared because a new font or size changes every width.
    m_impl->found = !name.empty();
    const Impl::Use use(*m_impl);
    m_impl->found = m_impl->primary != nullptr;
    m_impl->advances.clear();
    return m_impl->found;
}

bool TextRenderer::setSystemFont(float pixelSize)
{
    m_impl->name.clear();
    m_impl->size = pixelSize;
    // Forces the lookup and sends it to systemFace, because name is empty.
    m_impl->found = true;
    const Impl::Use use(*m_impl);
    m_impl->found = m_impl->primary != nullptr;
    m_impl->advances.clear();
    return m_impl->found;
}

bool TextRenderer::hasFont() const { return m_impl->found; }

float TextRenderer::lineHeight() const
{
    const Impl::Use use(*m_impl);
    // Holds the library only long enough to read the metric; the result is 0 when no face
    // resolves.
    return m_impl->lineHeight();
}

float TextRenderer::ascender() const
{
    const Impl::Use use(*m_impl);
    return m_impl->ascender();
}

TextSize TextRenderer::measure(std::string_view text, float maxWidth, float maxHeight) const
{
    TextSize size;
    const Impl::Use use(*m_impl);
    if (!m_impl->primary)
        return size;
    // The line limit applies to each paragraph on its own: each contributes at most `fitting`
    // lines, and its height is that count times the line height.
    const size_t fitting = m_impl->linesFitting(maxHeight);
    for (const std::vector<Glyph>& paragraph : m_impl->paragraphs(text)) {
        const std::vector<Line> lines = wrap(paragraph, maxWidth);
        const size_t count = std::min(lines.size(), fitting);
        for (size_t i = 0; i < count; ++i)
            size.width = std::max(size.width, lines[i].width);
        size.height += count * m_impl->lineHeight();
    }
    return size;
}

void TextRenderer::draw(std::string_view text, float x, float y, float width, float height, TextAlignment alignment,
                        const TextPaint& paint, const Canvas& canvas) const
{
    const Impl::Use use(*m_impl);
    // Nothing is drawn without a face, a pixel buffer, a positive size, or with an area above the
    // cap, since each plane holds a float per pixel.
    if (!m_impl->primary || !canvas.pixels || canvas.width <= 0 || canvas.height <= 0 ||
        size_t(canvas.width) * size_t(canvas.height) > kMaxCanvasPixels)
        return;
    const int cw = canvas.width, ch = canvas.height;
    const size_t area = size_t(cw) * ch;
    std::vector<float> fill = zeroPlane(area), stroke;
    if (paint.stroke)
        stroke = zeroPlane(area);

    FT_Stroker stroker = nullptr;
    if (paint.stroke && paint.strokeWidth > 0) {
        // The stroker radius is half the width in 26.6, so width 3 gives 96, that is 1.5 px on
        // each side. The miter limit of 10 is in 16.16.
        if (FT_Stroker_New(m_impl->primary->glyph->library, &stroker) == 0)
            FT_Stroker_Set(stroker, FT_Fixed(std::lround(paint.strokeWidth * 32)), FT_STROKER_LINECAP_BUTT,
                           FT_STROKER_LINEJOIN_MITER, FT_Fixed(10) << 16);
        else
            stroker = nullptr;
    }

    // Merges an 8-bit gray bitmap into a mask by taking the maximum, so overlapping glyphs never
    // add up past full coverage. Rows and columns outside the canvas are clipped. top counts
    // upward from the baseline, hence iy - top.
    auto blit = [&](FT_Glyph glyph, int ix, int iy, std::vector<float>& mask) {
        FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays < 2)
            return;
        const float scale = 1.0f / float(bitmap.num_grays - 1);
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            const int py = iy - bitmapGlyph->top + int(r);
            if (py < 0 || py >= ch)
                continue;
            const unsigned char* src = bitmap.buffer + long(r) * bitmap.pitch;
            for (unsigned c = 0; c < bitmap.width; ++c) {
                const int px = ix + bitmapGlyph->left + int(c);
                if (px < 0 || px >= cw || !src[c])
                    continue;
                float& dst = mask[size_t(py) * cw + px];
                dst = std::max(dst, src[c] * scale);
            }
        }
    };

    const size_t maxLines = m_impl->linesFitting(height);
    const float lineHeight = m_impl->lineHeight(), ascender = m_impl->ascender();
    size_t lineNumber = 0;
    for (const std::vector<Glyph>& paragraph : m_impl->paragraphs(text)) {
        for (const Line& line : wrap(paragraph, width)) {
            // lineNumber runs across all paragraphs, so once the limit is reached every later
            // paragraph stops at its first line.
            if (lineNumber >= maxLines)
                break;
            float pen = x;
            if (alignment == TextAlignment::Center)
                pen += (width - line.width) / 2;
            else if (alignment == TextAlignment::Right)
                pen += width - line.width;
            // Line n's baseline sits n line heights below y, plus the ascender.
            const float baseline = y + lineNumber * lineHeight + ascender;
            const float by = std::floor(baseline);
            for (size_t i = line.begin; i < line.end; ++i) {
                const Glyph& g = paragraph[i];
                if (g.face && !isSpace(g.codepoint) &&
                    FT_Load_Glyph(g.face, g.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
                    FT_Glyph outline = nullptr;
                    if (FT_Get_Glyph(g.face->glyph, &outline) == 0) {
                        const float bx = std::floor(pen);
                        // The glyph is rendered at the whole pixel (bx, by), with the fractional
                        // part as a 26.6 origin. For example, pen 10.25 gives bx 10 and an x
                        // offset of 16. The y offset is negated because FreeType's y axis points
                        // up.
                        FT_Vector origin = {FT_Pos(std::lround((pen - bx) * 64)), FT_Pos(-std::lround((baseline - by) * 64))};
                        FT_Glyph strokeGlyph = nullptr;
                        // Strokes a copy, because rendering with destroy set replaces the outline
                        // that the fill still needs.
                        if (stroker && FT_Glyph_Copy(outline, &strokeGlyph) == 0) {
                            if (FT_Glyph_Stroke(&strokeGlyph, stroker, 1) == 0 &&
                                FT_Glyph_To_Bitmap(&strokeGlyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0)
                                blit(strokeGlyph, int(bx), int(by), stroke);
                            FT_Done_Glyph(strokeGlyph);
                        }
                        if (FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, &origin, 1) == 0)
                            blit(outline, int(bx), int(by), fill);
                        FT_Done_Glyph(outline);
                    }
                }
                // Advances even for spaces and glyphs that failed to load, so positions match the
                // widths used by wrap and measure.
                pen += g.advance;
            }
            ++lineNumber;
        }
    }
    if (stroker)
        FT_Stroker_Done(stroker);

    // The drawing: fill, then the stroke painted over it; colour premultiplied. Worked out
    // per pixel where it is needed, not kept in a plane of its own (16 bytes a pixel).
    const float fr = unit(paint.fill[0]), fg = unit(paint.fill[1]), fb = unit(paint.fill[2]);
    const float sr = unit(paint.strokeColour[0]), sg = unit(paint.strokeColour[1]), sb = unit(paint.strokeColour[2]);
    auto drawingAlpha = [&](size_t i) {
        const float f = fill[i];
        const float s = stroke.empty() ? 0.0f : stroke[i];
        // Stroke over fill: for example, s = 0.5 over f = 1 gives 0.5 + 0.5 = 1.
        return s + f * (1 - s);
    };

    // Shadow: the drawing's alpha, blurred, moved, in black at a third opacity, under the drawing.
    std::vector<float> shadow;
    if (paint.shadow) {
        std::vector<float> alpha(area);
        for (size_t i = 0; i < area; ++i)
            alpha[i] = drawingAlpha(i);
        gaussianBlur(alpha, cw, ch, paint.shadowBlur);
        // Y is negated because canvas rows go down: a positive shadowOffsetY moves the shadow up.
        const long dx = std::lround(paint.shadowOffsetX), dy = -std::lround(paint.shadowOffsetY);
        shadow.assign(area, 0.0f);
        for (int py = 0; py < ch; ++py) {
            const long sy = py - dy;
            if (sy < 0 || sy >= ch)
                continue;
            for (int px = 0; px < cw; ++px) {
                const long sx = px - dx;
                if (sx >= 0 && sx < cw)
                    shadow[size_t(py) * cw + px] = alpha[size_t(sy) * cw + sx] / 3.0f;
            }
        }
    }

    for (size_t i = 0; i < area; ++i) {
        const float f = fill[i];
        const float s = stroke.empty() ? 0.0f : stroke[i];
        // Colour is premultiplied, with stroke over fill. A white fill at f = 1 under a black
        // stroke at s = 0.5 gives 0.5 in each channel and an alpha of 1.
        const float c[4] = {sr * s + fr * f * (1 - s), sg * s + fg * f * (1 - s), sb * s + fb * f * (1 - s),
                            s + f * (1 - s)};
        float a = c[3];
        if (!shadow.empty())
            a += shadow[i] * (1 - c[3]);  // black shadow adds coverage, no colour
        if (a <= 0)
            continue;
        unsigned char* dst = canvas.pixels + i * 4;
        // Source-over onto the canvas, treating it as premultiplied: each channel becomes src +
        // dst*(1 - a). The black shadow darkens only through keep. Pixels with no coverage are
        // skipped, so those canvas pixels are left untouched.
        const float keep = 1 - a;
        for (int k = 0; k < 3; ++k)
            dst[k] = static_cast<unsigned char>(std::lround(std::min(255.0f, c[k] * 255 + dst[k] * keep)));
        dst[3] = static_cast<unsigned char>(std::lround(std::min(255.0f, a * 255 + dst[3] * keep)));
    }
}

} // namespace host
