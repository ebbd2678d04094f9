#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace host {

enum class TextAlignment { Left, Center, Right };

struct TextSize {
    float width = 0;
    float height = 0;
};

// How text is painted. Colours are 0 to 1. The stroke is centred on the glyph
// outlines and painted over the fill. The shadow is cast by everything drawn,
// in black at a third of full opacity (the usual default shadow colour); a
// positive y offset moves it up, a positive x offset to the right; blur is the
// blur radius in pixels.
struct TextPaint {
    float fill[3] = {1, 1, 1};
    bool stroke = false;
    float strokeColour[3] = {0, 0, 0};
    float strokeWidth = 0;
    bool shadow = false;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlur = 0;
};

// A premultiplied RGBA pixel buffer, top row first, rows packed.
struct Canvas {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Measures and draws UTF-8 text in one font, as the system's string drawing does:
// lines end at "\n" and are word-wrapped at a width (between words, and between
// Chinese characters, never before closing or after opening punctuation; a word
// wider than the line is cut between characters); characters the font lacks are
// drawn from an installed font that has them. Fonts come from fontconfig.
class TextRenderer {
public:
    // The most pixels a canvas may have: drawing works in float planes several times the
    // canvas's size, so a larger one is refused (draw does nothing) before any is made.
    static constexpr size_t kMaxCanvasPixels = size_t(2048) * 2048;

    // Faces are opened per font file and pixel size; once no call uses them, only the
    // kKeptFaces used last stay open. The faces open now, and those closed so far.
    static constexpr size_t kKeptFaces = 32;
    static size_t openFaces();
    static uint64_t closedFaces();

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The installed font whose family, full or PostScript name is `name`; false
    // (and no font) when there is none. Sizes are in pixels.
    bool setFont(std::string_view name, float pixelSize);
    // The default sans-serif font; false when no font is installed at all.
    bool setSystemFont(float pixelSize);
    bool hasFont() const;

    // Distance between baselines, and from the top of a line to its baseline.
    float lineHeight() const;
    float ascender() const;

    // The size of the text word-wrapped at maxWidth, keeping the lines that fit
    // in maxHeight (always at least one): the widest line (spaces where a line
    // wraps not counted) by the number of lines times the line height. An empty
    // text is one empty line.
    TextSize measure(std::string_view text, float maxWidth, float maxHeight) const;

    // Lays the text out as measure does at the rectangle's width, aligns each line
    // in it, and draws the lines that fit in its height (at least one) from its
    // top. The rectangle is in canvas pixels, y down; drawing is clipped to the
    // canvas only. A canvas of more than kMaxCanvasPixels is left untouched.
    void draw(std::string_view text, float x, float y, float width, float height, TextAlignment alignment,
              const TextPaint& paint, const Canvas& canvas) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace host
