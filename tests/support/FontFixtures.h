#pragma once

// Writers of bitmap fonts for label tests: a .fnt description (text form) and its page
// image, where every glyph is a rectangle of its own solid colour.

#include <cstdint>
#include <string>
#include <vector>

#include "ImageFixtures.h"

namespace fixtures {

struct FontGlyph {
    unsigned int id;
    int x, y, width, height;
    int xOffset, yOffset, xAdvance;
    std::vector<uint8_t> rgba;  // the glyph's colour on the page
};

struct FontKerning {
    int first, second, amount;
};

inline std::string fntDescription(const std::string& pageFile, int lineHeight, const std::vector<FontGlyph>& glyphs,
                                  const std::vector<FontKerning>& kernings = {}, int pageWidth = 0, int pageHeight = 0)
{
    std::string text = "info face=\"Test\" size=" + std::to_string(lineHeight) + " padding=0,0,0,0 spacing=1,1\n";
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(lineHeight) +
            " scaleW=" + std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + pageFile + "\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const FontGlyph& g : glyphs)
        text += "char id=" + std::to_string(g.id) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
                " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
                " xoffset=" + std::to_string(g.xOffset) + " yoffset=" + std::to_string(g.yOffset) +
                " xadvance=" + std::to_string(g.xAdvance) + " page=0 chnl=15\n";
    text += "kernings count=" + std::to_string(kernings.size()) + "\n";
    for (const FontKerning& k : kernings)
        text += "kerning first=" + std::to_string(k.first) + " second=" + std::to_string(k.second) +
                " amount=" + std::to_string(k.amount) + "\n";
    return text;
}

// A transparent page with each glyph's rectangle filled with its colour (row 0 on top).
inline std::string fontPagePng(unsigned int width, unsigned int height, const std::vector<FontGlyph>& glyphs)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    for (const FontGlyph& g : glyphs)
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                for (int c = 0; c < 4; ++c)
                    rgba[(size_t(y) * width + x) * 4 + c] = g.rgba[c];
    return encodeRgbaPng(width, height, rgba);
}

} // namespace fixtures
