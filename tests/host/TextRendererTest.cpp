#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/text/TextRenderer.h"

using host::Canvas;
using host::TextAlignment;
using host::TextPaint;
using host::TextRenderer;

namespace {

const char* const kLatin = "DejaVu Sans";
const char* const kBlock = "\xE2\x96\x88";  // U+2588, a glyph that fills its whole cell

struct Bitmap {
    int width, height;
    std::vector<unsigned char> pixels;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0) {}
    Canvas canvas() { return Canvas{pixels.data(), width, height}; }
    const unsigned char* at(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < 0; }
};

// Bounding box of the pixels whose alpha lies in a range.
Box inkBox(const Bitmap& bitmap, int minAlpha = 128, int maxAlpha = 255)
{
    Box box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const int alpha = bitmap.at(x, y)[3];
            if (alpha >= minAlpha && alpha <= maxAlpha) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

TextRenderer& renderer(float size = 20, const char* font = kLatin)
{
    static TextRenderer text;
    EXPECT_TRUE(text.setFont(font, size));
    return text;
}

TEST(TextRenderer, FontsResolveByFamilyFullOrPostScriptName)
{
    TextRenderer text;
    const char* const present[] = {"DejaVu Sans", "dejavu sans", "DejaVuSans", "DejaVu Sans Bold", "WenQuanYi Zen Hei"};
    for (const char* name : present)
        EXPECT_TRUE(text.setFont(name, 20)) << name;
    EXPECT_FALSE(text.setFont("No Such Face Anywhere", 20));
    EXPECT_FALSE(text.hasFont());
    EXPECT_FALSE(text.setFont("", 20));
    EXPECT_TRUE(text.setSystemFont(20));
    EXPECT_GT(text.lineHeight(), 20.0f);
    EXPECT_GT(text.ascender(), 10.0f);
}

TEST(TextRenderer, MeasuresLinesSeparately)
{
    TextRenderer& text = renderer();
    const float line = text.lineHeight();
    const float hello = text.measure("Hello", 1e9f, 1e9f).width;
    EXPECT_GT(hello, 20.0f);

    struct Case {
        const char* text;
        float width;
        float lines;
    } cases[] = {
        {"Hello", hello, 1},
        {"Hello\nHi", hello, 2},
        {"Hi\nHello", hello, 2},
        {"", 0, 1},
        {"Hello\n", hello, 2},
        {"\n\n", 0, 3},
    };
    for (const Case& c : cases) {
        const host::TextSize size = text.measure(c.text, 1e9f, 1e9f);
        EXPECT_FLOAT_EQ(size.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.height, c.lines * line) << c.text;
    }
}

TEST(TextRenderer, WrapsBetweenWordsAndChineseCharacters)
{
    TextRenderer& text = renderer();
    const float line = text.lineHeight();
    auto width = [&](const char* s) { return text.measure(s, 1e9f, 1e9f).width; };

    struct Case {
        const char* text;
        float maxWidth;
        float width;
        float lines;
    } cases[] = {
        // Spaces where a line breaks do not count.
        {"aaa bbb", width("aaa b"), width("bbb"), 2},
        {"bbb aaa", width("bbb a"), width("bbb"), 2},
        {"aaa bbb", width("aaa bbb"), width("aaa bbb"), 1},
        {"aa bb cc", width("aa bb") + 0.5f, width("aa bb"), 2},
        // A word longer than the line is cut between characters.
        {"abcdefgh", width("abc") + 0.5f, width("abc"), 3},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", width("\xE4\xBD\xA0\xE5\xA5\xBD") + 1,
         width("\xE4\xBD\xA0\xE5\xA5\xBD"), 2},
        // No room even for one character: one per line.
        {"abc", 1, width("b"), 3},
    };
    for (const Case& c : cases) {
        const host::TextSize size = text.measure(c.text, c.maxWidth, 1e9f);
        EXPECT_FLOAT_EQ(size.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.height, c.lines * line) << c.text;
    }
}

TEST(TextRenderer, KeepsTheLinesThatFitTheHeight)
{
    TextRenderer& text = renderer();
    const float line = text.lineHeight();
    const float narrow = text.measure("a", 1e9f, 1e9f).width + 1;
    EXPECT_FLOAT_EQ(text.measure("a b c d", narrow, 1e9f).height, 4 * line);
    EXPECT_FLOAT_EQ(text.measure("a b c d", narrow, 2.5f * line).height, 2 * line);
    EXPECT_FLOAT_EQ(text.measure("a b c d", narrow, 1).height, line);
}

TEST(TextRenderer, ChineseComesFromAFallbackFont)
{
    TextRenderer& text = renderer(20, kLatin);
    // Ideographs are one em wide; the Latin font's missing-glyph box is narrower.
    EXPECT_NEAR(text.measure("\xE4\xB8\xAD\xE6\x96\x87", 1e9f, 1e9f).width, 40.0f, 1.0f);

    Bitmap zhong(40, 40), wen(40, 40);
    text.draw("\xE4\xB8\xAD", 10, 5, 30, 30, TextAlignment::Left, TextPaint(), zhong.canvas());
    text.draw("\xE6\x96\x87", 10, 5, 30, 30, TextAlignment::Left, TextPaint(), wen.canvas());
    EXPECT_FALSE(inkBox(zhong).empty());
    EXPECT_FALSE(inkBox(wen).empty());
    EXPECT_NE(zhong.pixels, wen.pixels);
}

TEST(TextRenderer, AlignsEachLineInTheRectangle)
{
    TextRenderer& text = renderer(30);
    const float glyph = text.measure(kBlock, 1e9f, 1e9f).width;
    struct Case {
        TextAlignment alignment;
        float left;
    } cases[] = {
        {TextAlignment::Left, 0},
        {TextAlignment::Center, (200 - glyph) / 2},
        {TextAlignment::Right, 200 - glyph},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(200, 60);
        text.draw(kBlock, 0, 0, 200, 60, c.alignment, TextPaint(), bitmap.canvas());
        const Box box = inkBox(bitmap);
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(box.left, c.left, 1.0) << int(c.alignment);
        EXPECT_NEAR(box.right + 1, c.left + glyph, 1.0) << int(c.alignment);
    }
}

TEST(TextRenderer, DrawsFromTheTopOfTheRectangleLineByLine)
{
    TextRenderer& text = renderer(20);
    const float line = text.lineHeight();
    Bitmap atTop(60, 120), lower(60, 120), twoLines(60, 120);
    text.draw(kBlock, 0, 0, 60, 40, TextAlignment::Left, TextPaint(), atTop.canvas());
    text.draw(kBlock, 0, 17, 60, 40, TextAlignment::Left, TextPaint(), lower.canvas());
    const std::string two = std::string(kBlock) + "\n" + kBlock;
    text.draw(two, 0, 0, 60, 2 * line, TextAlignment::Left, TextPaint(), twoLines.canvas());
    const Box top = inkBox(atTop), moved = inkBox(lower), both = inkBox(twoLines);
    EXPECT_EQ(moved.top - top.top, 17);
    EXPECT_LE(top.top, 2);  // the block reaches the top of its line
    EXPECT_NEAR(both.bottom - top.bottom, line, 1.0);

    // Only the lines that fit the rectangle's height are drawn.
    Bitmap clipped(60, 120);
    text.draw(two, 0, 0, 60, line, TextAlignment::Left, TextPaint(), clipped.canvas());
    EXPECT_EQ(inkBox(clipped).bottom, top.bottom);
}

TEST(TextRenderer, FillIsPremultipliedAndStrokeWidensTheInk)
{
    TextRenderer& text = renderer(30);
    TextPaint fill;
    fill.fill[0] = 1, fill.fill[1] = 0.5f, fill.fill[2] = 0;
    Bitmap plain(100, 60);
    text.draw(kBlock, 20, 10, 60, 40, TextAlignment::Left, fill, plain.canvas());
    const Box inner = inkBox(plain);
    ASSERT_FALSE(inner.empty());
    const int cx = (inner.left + inner.right) / 2, cy = (inner.top + inner.bottom) / 2;
    EXPECT_EQ(std::vector<unsigned char>(plain.at(cx, cy), plain.at(cx, cy) + 4),
              (std::vector<unsigned char>{255, 128, 0, 255}));

    TextPaint stroked = fill;
    stroked.stroke = true;
    stroked.strokeWidth = 6;
    stroked.strokeColour[0] = 0, stroked.strokeColour[1] = 0, stroked.strokeColour[2] = 1;
    Bitmap outlined(100, 60);
    text.draw(kBlock, 20, 10, 60, 40, TextAlignment::Left, stroked, outlined.canvas());
    const Box outer = inkBox(outlined);
    // Half the line width lies outside the outline on each side.
    EXPECT_NEAR(inner.left - outer.left, 3, 1);
    EXPECT_NEAR(outer.right - inner.right, 3, 1);
    EXPECT_NEAR(inner.top - outer.top, 3, 1);
    // The outline is painted in the stroke colour, the middle keeps the fill.
    EXPECT_EQ(std::vector<unsigned char>(outlined.at(inner.left, cy), outlined.at(inner.left, cy) + 4),
              (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(std::vector<unsigned char>(outlined.at(cx, cy), outlined.at(cx, cy) + 4),
              (std::vector<unsigned char>{255, 128, 0, 255}));
}

TEST(TextRenderer, ShadowIsAThirdOpaqueBlackMovedByTheOffset)
{
    TextRenderer& text = renderer(30);
    Bitmap plain(100, 80), shadowed(100, 80);
    text.draw(kBlock, 20, 10, 60, 40, TextAlignment::Left, TextPaint(), plain.canvas());
    TextPaint paint;
    paint.shadow = true;
    paint.shadowOffsetX = 6;
    paint.shadowOffsetY = -8;  // down
    text.draw(kBlock, 20, 10, 60, 40, TextAlignment::Left, paint, shadowed.canvas());
    // Where the solid glyph casts a shadow that nothing covers, alpha is 85.
    const Box glyph = inkBox(plain, 255);
    const Box shadow = inkBox(shadowed, 80, 90);
    EXPECT_EQ(shadow.left, glyph.left + 6);
    EXPECT_EQ(shadow.top, glyph.top + 8);
    EXPECT_EQ(shadow.right, glyph.right + 6);
    EXPECT_EQ(shadow.bottom, glyph.bottom + 8);
    const unsigned char* s = shadowed.at(glyph.right + 3, glyph.bottom + 4);
    EXPECT_EQ(std::vector<unsigned char>(s, s + 4), (std::vector<unsigned char>{0, 0, 0, 85}));
    // The text itself is unchanged where it covers the shadow.
    const int cx = (glyph.left + glyph.right) / 2, cy = (glyph.top + glyph.bottom) / 2;
    EXPECT_EQ(std::vector<unsigned char>(shadowed.at(cx, cy), shadowed.at(cx, cy) + 4),
              (std::vector<unsigned char>{255, 255, 255, 255}));

    // A blurred shadow spreads past the sharp one and fades.
    paint.shadowBlur = 6;
    Bitmap blurred(100, 80);
    text.draw(kBlock, 20, 10, 60, 40, TextAlignment::Left, paint, blurred.canvas());
    EXPECT_GT(blurred.at(glyph.right + 8, glyph.bottom + 4)[3], 0);
    EXPECT_LT(blurred.at(glyph.right + 6, glyph.bottom + 4)[3], 85);
}

// Text may come in any size (a layout's labels): faces of ever new sizes are closed once
// no call uses them, all but the ones used last, and a renderer whose face was closed
// meanwhile looks it up again and draws as before.
TEST(TextRenderer, FacesOfEverNewSizesAreNotKeptOpen)
{
    const char* const sample = "Ab\xE4\xB8\xAD";  // Latin and a fallback's ideograph
    TextRenderer kept;
    ASSERT_TRUE(kept.setFont(kLatin, 20));
    Bitmap before(60, 30), after(60, 30);
    kept.draw(sample, 0, 0, 60, 30, TextAlignment::Left, TextPaint(), before.canvas());
    const uint64_t closedBefore = TextRenderer::closedFaces();
    for (int size = 21; size < 221; ++size) {
        TextRenderer text;
        ASSERT_TRUE(text.setFont(kLatin, float(size)));
        EXPECT_GT(text.measure(sample, 1e9f, 1e9f).width, float(size));
    }
    EXPECT_LE(TextRenderer::openFaces(), TextRenderer::kKeptFaces);
    EXPECT_GE(TextRenderer::closedFaces() - closedBefore, 2 * 200 - TextRenderer::kKeptFaces);
    kept.draw(sample, 0, 0, 60, 30, TextAlignment::Left, TextPaint(), after.canvas());
    EXPECT_FALSE(inkBox(after).empty());
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_NEAR(kept.lineHeight(), renderer(20).lineHeight(), 0.01f);
}

// How many times each font file is mapped into the process.
std::map<std::string, int> fontFileMappings()
{
    std::map<std::string, int> mappings;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        for (const char* extension : {".ttf", ".ttc", ".otf"})
            if (path.size() > 4 && path.compare(path.size() - 4, 4, extension) == 0)
                ++mappings[path];
    }
    return mappings;
}

// The faces of one file at many sizes read it through one mapping: pages of a large CJK
// font read for one size are not resident again for each other size.
TEST(TextRenderer, FacesOfOneFileShareOneMappingOfIt)
{
    const char* const sample = "Ab\xE4\xB8\xAD";  // Latin and a fallback's ideograph
    std::vector<float> widths;
    for (int size = 12; size < 20; ++size) {
        TextRenderer text;
        ASSERT_TRUE(text.setFont(kLatin, float(size)));
        widths.push_back(text.measure(sample, 1e9f, 1e9f).width);
        const std::map<std::string, int> mappings = fontFileMappings();
        EXPECT_FALSE(mappings.empty());
        for (const auto& [path, count] : mappings)
            EXPECT_EQ(count, 1) << path << " at " << size << " pixels";
    }
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end())) << testing::PrintToString(widths);
    EXPECT_LT(widths.front(), widths.back());
}

} // namespace
