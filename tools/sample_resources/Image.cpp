/*
 * Draws the sample art's RGBA pictures in code. Every outline shape goes through shape(), which
 * works out a signed distance at each pixel centre of a padded box and blends the colour with a
 * coverage taken from it. blend() does straight-alpha "over" compositing for all drawing,
 * including gradients, glows, pastes and text. text() renders through host::TextRenderer into a
 * premultiplied scratch buffer, unmultiplies it onto the image and records the letters' box in
 * m_words. paste() carries a picture's word boxes along with its pixels. paintedWords() is one map
 * for the whole process.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#include "host/text/TextRenderer.h"

namespace sampleart {

// Moves each colour channel the fraction |amount| of the way to 255 or 0 and keeps alpha. With c =
// 100, shade(0.5) gives lround(100 + 155 × 0.5) = 178 and shade(-0.5) gives 50.
Colour Colour::shade(float amount) const
{
    const auto mix = [amount](uint8_t c) {
        const float target = amount > 0 ? 255.0f : 0.0f;
        return static_cast<uint8_t>(std::lround(c + (target - c) * std::fabs(amount)));
    };
    return {mix(r), mix(g), mix(b), a};
}

// The buffer holds four bytes per pixel and is sized in size_t, so width × height × 4 is not
// worked out in int; fill then sets every pixel.
Image::Image(int width, int height, Colour fill) : m_width(width), m_height(height), m_rgba(size_t(width) * height * 4)
{
    this->fill(fill);
}

// Callers must keep x and y inside the image, because unlike blend this reads without a bounds
// test.
Colour Image::pixel(int x, int y) const
{
    const uint8_t* p = &m_rgba[(size_t(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Source alpha sa is scaled by coverage, capped at 1. The result alpha is oa = sa + da(1 − sa),
// and each channel is the alpha-weighted sum divided by oa. Opaque red at coverage 0.5 over a
// transparent pixel gives sa = oa = 0.5, so red stays 255 and alpha becomes lround(127.5) = 128.
// Over an opaque pixel it gives an even mix at full alpha.
void Image::blend(int x, int y, Colour colour, float coverage)
{
    // Pixels off the image and zero coverage are dropped silently, so shapes may overhang the
    // edges.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    uint8_t* p = &m_rgba[(size_t(y) * m_width + x) * 4];
    const float sa = colour.a / 255.0f * std::min(coverage, 1.0f);
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    // When both alphas are zero there is nothing to divide by, and the pixel is left as it is.
    if (oa <= 0)
        return;
    const uint8_t source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::lround((source[c] * sa + p[c] * da * (1 - sa)) / oa));
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Image::fill(Colour colour)
{
    for (size_t i = 0; i < m_rgba.size(); i += 4) {
        m_rgba[i] = colour.r;
        m_rgba[i + 1] = colour.g;
        m_rgba[i + 2] = colour.b;
        m_rgba[i + 3] = colour.a;
    }
}

template <class Distance>
void Image::shape(float left, float top, float right, float bottom, Colour colour, const Distance& distance)
{
    const int x0 = std::max(0, int(std::floor(left)) - 1), x1 = std::min(m_width - 1, int(std::ceil(right)) + 1);
    const int y0 = std::max(0, int(std::floor(top)) - 1), y1 = std::min(m_height - 1, int(std::ceil(bottom)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Half a pixel of soft edge on either side of the outline.
            const float d = distance(x + 0.5f, y + 0.5f);
            blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Image::rect(float x, float y, float width, float height, Colour colour)
{
    // Box distance is the larger of the overshoots past the vertical and horizontal edges,
    // negative inside and exact on the edges, where the soft edge is decided.
    shape(x, y, x + width, y + height, colour, [=](float px, float py) {
        const float dx = std::max(x - px, px - (x + width));
        const float dy = std::max(y - py, py - (y + height));
        return std::max(dx, dy);
    });
}

namespace {

// q is how far the point lies past the inner rectangle shrunk by the radius. Outside, the distance
// is the length of q's positive part; inside, it is q's larger component; both have the radius
// taken off. The radius is first capped at half the shorter side, so a 100 × 40 box asked for
// radius 30 gets 20 and semicircular ends.
float roundRectDistance(float px, float py, float x, float y, float width, float height, float radius)
{
    radius = std::min({radius, width / 2, height / 2});
    const float cx = x + width / 2, cy = y + height / 2;
    const float qx = std::fabs(px - cx) - (width / 2 - radius);
    const float qy = std::fabs(py - cy) - (height / 2 - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace

void Image::roundRect(float x, float y, float width, float height, float radius, Colour colour)
{
    shape(x, y, x + width, y + height, colour,
          [=](float px, float py) { return roundRectDistance(px, py, x, y, width, height, radius); });
}

// max(d, −d − thickness) is negative only where −thickness < d < 0: a band of that width just
// inside the outline, with the middle left clear.
void Image::roundFrame(float x, float y, float width, float height, float radius, float thickness, Colour colour)
{
    shape(x, y, x + width, y + height, colour, [=](float px, float py) {
        const float d = roundRectDistance(px, py, x, y, width, height, radius);
        return std::max(d, -d - thickness);
    });
}

// Scales the unit-circle distance by the smaller radius, which is exact for a circle and an
// estimate for an ellipse.
void Image::ellipse(float cx, float cy, float rx, float ry, Colour colour)
{
    shape(cx - rx, cy - ry, cx + rx, cy + ry, colour, [=](float px, float py) {
        const float nx = (px - cx) / rx, ny = (py - cy) / ry;
        const float length = std::hypot(nx, ny);
        return (length - 1.0f) * std::min(rx, ry);
    });
}

// As in roundFrame, this is a band of width thickness lying just inside the circle of the given
// radius.
void Image::ring(float cx, float cy, float radius, float thickness, Colour colour)
{
    shape(cx - radius, cy - radius, cx + radius, cy + radius, colour, [=](float px, float py) {
        const float d = std::hypot(px - cx, py - cy) - radius;
        return std::max(d, -d - thickness);
    });
}

// Capsule distance: the point is projected onto the segment with t clamped to 0..1, so the ends
// are round, then half the thickness is taken off. A segment of zero length uses t = 0, which
// draws a dot of diameter thickness.
void Image::line(float x0, float y0, float x1, float y1, float thickness, Colour colour)
{
    const float half = thickness / 2;
    shape(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, colour,
          [=](float px, float py) {
              const float dx = x1 - x0, dy = y1 - y0;
              const float lengthSquared = dx * dx + dy * dy;
              const float t = lengthSquared > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / lengthSquared, 0.0f, 1.0f)
                                                : 0.0f;
              return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - half;
          });
}

void Image::polygon(const std::vector<float>& points, Colour colour)
{
    // Fewer than three points draws nothing, and an odd last value is ignored because count is
    // size / 2.
    const size_t count = points.size() / 2;
    if (count < 3)
        return;
    float left = points[0], right = points[0], top = points[1], bottom = points[1];
    for (size_t i = 0; i < count; ++i) {
        left = std::min(left, points[2 * i]);
        right = std::max(right, points[2 * i]);
        top = std::min(top, points[2 * i + 1]);
        bottom = std::max(bottom, points[2 * i + 1]);
    }
    // At each pixel, the even-odd crossing test on a ray to the right flips inside for each edge
    // it crosses. The nearest edge distance, found as in line, gives the magnitude, and inside
    // gives the sign. The lambda captures by reference, which holds because shape runs before
    // polygon returns.
    shape(left, top, right, bottom, colour, [&](float px, float py) {
        bool inside = false;
        float nearest = 1e9f;
        // j trails i by one, so the edge (j, i) covers every side, including the closing one from
        // the last point back to the first.
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                inside = !inside;
            const float dx = xj - xi, dy = yj - yi;
            const float lengthSquared = dx * dx + dy * dy;
            const float t =
                lengthSquared > 0 ? std::clamp(((px - xi) * dx + (py - yi) * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, std::hypot(px - (xi + t * dx), py - (yi + t * dy)));
        }
        return inside ? -nearest : nearest;
    });
}

// Edges are hard: rows and columns are cut at int coordinates and blended at full coverage. t runs
// from 0 on the first row to 1 on row y + height − 1, so y = 0 with height = 5 gives t = 0, 0.25,
// 0.5, 0.75, 1. A height of 1 or less uses the top colour.
void Image::verticalGradient(float x, float y, float width, float height, Colour top, Colour bottom)
{
    for (int row = std::max(0, int(y)); row < std::min(m_height, int(y + height)); ++row) {
        const float t = height > 1 ? (row - y) / (height - 1) : 0.0f;
        const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
        const Colour colour{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
        for (int column = std::max(0, int(x)); column < std::min(m_width, int(x + width)); ++column)
            blend(column, row, colour);
    }
}

void Image::radialGlow(float cx, float cy, float radius, Colour centre, Colour edge)
{
    for (int y = std::max(0, int(cy - radius)); y < std::min(m_height, int(cy + radius) + 1); ++y)
        for (int x = std::max(0, int(cx - radius)); x < std::min(m_width, int(cx + radius) + 1); ++x) {
            // t is the distance of the pixel centre from the centre, divided by the radius. Pixels
            // past t = 1 are skipped, so the square of candidates becomes a disc, mixing all four
            // channels from centre to edge.
            const float t = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (t > 1)
                continue;
            const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
            blend(x, y, {mix(centre.r, edge.r), mix(centre.g, edge.g), mix(centre.b, edge.b), mix(centre.a, edge.a)});
        }
}

std::map<std::string, std::vector<Box>>& paintedWords()
{
    // A function-local static: one map, made on first call and shared by every caller.
    static std::map<std::string, std::vector<Box>> words;
    return words;
}

// Word boxes move with the picture, and mirrored ones flip across its width: in a 100-wide
// picture, a word at x 10 with width 20 lands at 100 − 10 − 20 = 70. Fully transparent pixels are
// skipped and the rest are blended over.
void Image::paste(const Image& picture, int x, int y, bool mirrored)
{
    for (const Box& word : picture.words())
        m_words.push_back({float(x) + (mirrored ? picture.width() - word.x - word.width : word.x), float(y) + word.y,
                           word.width, word.height});
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            const Colour colour = picture.pixel(mirrored ? picture.width() - 1 - column : column, row);
            if (colour.a)
                blend(x + column, y + row, colour);
        }
}

// The factor is clamped to 0..1, and only the alpha bytes (every fourth, from index 3) are scaled;
// the colours stay.
void Image::fade(float factor)
{
    for (size_t i = 3; i < m_rgba.size(); i += 4)
        m_rgba[i] = static_cast<uint8_t>(std::lround(m_rgba[i] * std::clamp(factor, 0.0f, 1.0f)));
}

// Renders into a scratch buffer the size of the box, centred vertically, then blends it at (x, y)
// and records the letters' box. It falls back to the system font and draws nothing if neither font
// can be set.
void Image::text(const std::string& text, float x, float y, float width, float height, float pixelSize, Colour colour,
                 bool outline, const char* font)
{
    if (text.empty())
        return;
    // One renderer per font and size would do, but texts are few: make one each time.
    host::TextRenderer renderer;
    if (!renderer.setFont(font, pixelSize) && !renderer.setSystemFont(pixelSize))
        return;
    // At least one pixel each way, so a zero or fractional box still gets a buffer.
    const int w = std::max(1, int(std::ceil(width))), h = std::max(1, int(std::ceil(height)));
    const float textHeight = renderer.measure(text, float(w), float(h)).height;
    // The letters' bounds: where the fill lays more than a trace.
    int left = w, right = -1, top = h, bottom = -1;
    // Drawn and laid on the image once with a paint.
    auto lay = [&](const host::TextPaint& paint) {
        // Each pass gets a fresh zeroed buffer. The vertical offset (h − textHeight) / 2 is held
        // at 0 when the text is taller than the box.
        std::vector<unsigned char> premultiplied(size_t(w) * h * 4, 0);
        renderer.draw(text, 0, std::max(0.0f, (h - textHeight) / 2), float(w), float(h), host::TextAlignment::Center, paint,
                      host::Canvas{premultiplied.data(), w, h});
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                const unsigned char* p = &premultiplied[(size_t(row) * w + column) * 4];
                if (!p[3])
                    continue;
                // Only alpha above 64 counts toward the bounds, so faint anti-aliased fringes do
                // not widen the recorded box.
                if (p[3] > 64) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
                // Converts back to straight alpha for blend as c × 255 / a, capped at 255. Alpha
                // is nonzero here thanks to the skip above.
                const auto unmultiply = [p](unsigned char c) { return static_cast<uint8_t>(std::min(255, c * 255 / p[3])); };
                blend(int(x) + column, int(y) + row, {unmultiply(p[0]), unmultiply(p[1]), unmultiply(p[2]), p[3]});
            }
    };
    host::TextPaint paint;
    paint.fill[0] = colour.r / 255.0f;
    paint.fill[1] = colour.g / 255.0f;
    paint.fill[2] = colour.b / 255.0f;
    if (outline) {
        // The outline first, the letters over it: a stroke drawn over heavy strokes of
        // CJK glyphs would leave them dark on a dark plate.
        host::TextPaint stroke = paint;
        stroke.stroke = true;
        // The stroke is an eighth of the pixel size, at least 1.5: a size of 24 gives 3, and 8
        // gives 1.5.
        stroke.strokeWidth = std::max(1.5f, pixelSize / 8);
        stroke.strokeColour[0] = stroke.strokeColour[1] = stroke.strokeColour[2] = 0.12f;
        lay(stroke);
    }
    // The bounds are reset after the stroke pass, so the recorded box covers the fill's letters
    // only.
    left = w, right = -1, top = h, bottom = -1;
    lay(paint);
    // If no pixel passed the threshold, nothing is recorded.
    if (right >= left && bottom >= top)
        m_words.push_back({x + float(left), y + float(top), float(right - left + 1), float(bottom - top + 1)});
}

} // namespace sampleart
