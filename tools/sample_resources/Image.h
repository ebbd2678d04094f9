#pragma once

// An RGBA picture drawn by code, for the sample art: shapes with soft (anti-aliased)
// edges, gradients, pictures pasted onto pictures, and text in an installed font.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sampleart {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    static Colour rgb(uint32_t hex, uint8_t alpha = 255)
    {
        return {uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
    }
    // Towards white (amount > 0) or black (amount < 0), -1 to 1.
    Colour shade(float amount) const;
    Colour withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

// A rectangle of a picture, from its top left corner.
struct Box {
    float x = 0, y = 0, width = 0, height = 0;
};

// Straight (not premultiplied) alpha, top row first.
class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = {0, 0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }
    Colour pixel(int x, int y) const;

    // Blends a colour over one pixel with a coverage of 0 to 1.
    void blend(int x, int y, Colour colour, float coverage = 1.0f);

    void fill(Colour colour);
    void rect(float x, float y, float width, float height, Colour colour);
    void roundRect(float x, float y, float width, float height, float radius, Colour colour);
    // Only the border, `thickness` wide, inside the rectangle.
    void roundFrame(float x, float y, float width, float height, float radius, float thickness, Colour colour);
    void ellipse(float cx, float cy, float rx, float ry, Colour colour);
    void ring(float cx, float cy, float radius, float thickness, Colour colour);
    void line(float x0, float y0, float x1, float y1, float thickness, Colour colour);
    // A filled polygon (even-odd), points as x, y pairs.
    void polygon(const std::vector<float>& points, Colour colour);
    // Top to bottom over the rectangle.
    void verticalGradient(float x, float y, float width, float height, Colour top, Colour bottom);
    // Radial from the centre colour to the edge colour.
    void radialGlow(float cx, float cy, float radius, Colour centre, Colour edge);
    // Pastes a picture with its alpha, mirrored when asked.
    void paste(const Image& picture, int x, int y, bool mirrored = false);
    // Multiplies every alpha by the factor.
    void fade(float factor);

    // Text in the installed font of that name (a sans-serif one when missing), centred in
    // the rectangle, with an optional dark outline. Empty text draws nothing.
    void text(const std::string& text, float x, float y, float width, float height, float pixelSize, Colour colour,
              bool outline = true, const char* font = "WenQuanYi Zen Hei");
    // Where words were painted (each text's letters), pasted pictures' too: what a picture
    // says, which nothing laid over the picture may hide.
    const std::vector<Box>& words() const { return m_words; }

private:
    // Coverage-weighted drawing of a shape given by a signed distance (negative inside).
    template <class Distance>
    void shape(float left, float top, float right, float bottom, Colour colour, const Distance& distance);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
    std::vector<Box> m_words;
};

// The painted words of every sheet frame written so far, by frame name.
std::map<std::string, std::vector<Box>>& paintedWords();

} // namespace sampleart
