#include "host/image/PvrtcDecoder.h"

#include <cstdint>
#include <vector>

namespace host {
namespace {

struct Colour {
    int r, g, b, a;  // 5-bit colour, 4-bit alpha
};

struct Block {
    Colour a, b;
    bool mode;
    uint32_t modulation;
};

bool isPowerOfTwo(unsigned v) { return v && !(v & (v - 1)); }

uint32_t readLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int widen4(int v) { return (v << 1) | (v >> 3); }
int widen3(int v) { return (v << 2) | (v >> 1); }

// Colour B: the high half of the colour word.
Colour colourB(uint32_t word)
{
    if (word & 0x8000)
        return {int(word >> 10) & 31, int(word >> 5) & 31, int(word) & 31, 15};
    return {widen4(int(word >> 8) & 15), widen4(int(word >> 4) & 15), widen4(int(word) & 15),
            (int(word >> 12) & 7) << 1};
}

// Colour A: the low half, with one bit less of blue (bit 0 is the mode flag).
Colour colourA(uint32_t word)
{
    if (word & 0x8000)
        return {int(word >> 10) & 31, int(word >> 5) & 31, widen4(int(word >> 1) & 15), 15};
    return {widen4(int(word >> 8) & 15), widen4(int(word >> 4) & 15), widen3(int(word >> 1) & 7),
            (int(word >> 12) & 7) << 1};
}

// Blocks are stored in Morton order: y in the lowest bit, then x, for as many bits
// as the smaller side has; the rest of the longer side's bits come on top.
size_t mortonIndex(unsigned x, unsigned y, unsigned widthBlocks, unsigned heightBlocks)
{
    const unsigned smaller = widthBlocks < heightBlocks ? widthBlocks : heightBlocks;
    size_t index = 0;
    unsigned shift = 0;
    for (unsigned bit = 1; bit < smaller; bit <<= 1, shift += 2) {
        if (y & bit)
            index |= size_t(1) << shift;
        if (x & bit)
            index |= size_t(1) << (shift + 1);
    }
    const unsigned rest = widthBlocks < heightBlocks ? y : x;
    index |= size_t(rest >> (shift / 2)) << shift;
    return index;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The blocks of a level that a band of pixel rows reads: the band's block rows with the
// one above and the one below (colours are interpolated between block centres), wrapping
// around the level's edges as the format does.
class Level {
public:
    Level(unsigned widthBlocks, unsigned heightBlocks, bool twoBpp, int firstBlockRow, unsigned blockRows)
        : m_wb(widthBlocks), m_hb(heightBlocks), m_bw(twoBpp ? 8 : 4), m_twoBpp(twoBpp),
          m_firstRow(wrapRow(firstBlockRow)), m_rows(blockRows < heightBlocks ? blockRows : heightBlocks),
          m_blocks(size_t(widthBlocks) * m_rows)
    {
    }

    void load(const unsigned char* data)
    {
        for (unsigned row = 0; row < m_rows; ++row) {
            const unsigned by = (m_firstRow + row) % m_hb;
            for (unsigned bx = 0; bx < m_wb; ++bx) {
                const unsigned char* p = data + mortonIndex(bx, by, m_wb, m_hb) * 8;
                const uint32_t colours = readLE32(p + 4);
                Block& b = m_blocks[size_t(row) * m_wb + bx];
                b.modulation = readLE32(p);
                b.mode = colours & 1;
                b.a = colourA(colours & 0xFFFF);
                b.b = colourB(colours >> 16);
            }
        }
    }

    void pixel(int x, int y, unsigned char* out) const
    {
        int ca[4], cb[4];
        interpolate(x, y, ca, cb);
        bool punch = false;
        const int m = modulation(x, y, punch);
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<unsigned char>((ca[c] * (8 - m) + cb[c] * m) / 8);
        if (punch)
            out[3] = 0;
    }

private:
    unsigned wrapRow(int by) const { return unsigned(((by % int(m_hb)) + int(m_hb)) % int(m_hb)); }

    const Block& block(int bx, int by) const
    {
        bx = ((bx % int(m_wb)) + int(m_wb)) % int(m_wb);
        const unsigned row = (wrapRow(by) + m_hb - m_firstRow) % m_hb;
        return m_blocks[size_t(row) * m_wb + unsigned(bx)];
    }

    // Both low-resolution colours, bilinearly upscaled between block centres (with
    // wrap-around), in 8 bits.
    void interpolate(int x, int y, int* ca, int* cb) const
    {
        const int bh = 4;
        const int fx = x - m_bw / 2, fy = y - bh / 2;
        const int bx = floorDiv(fx, m_bw), by = floorDiv(fy, bh);
        const int i = fx - bx * m_bw, j = fy - by * bh;
        const Block& p = block(bx, by);
        const Block& q = block(bx + 1, by);
        const Block& r = block(bx, by + 1);
        const Block& s = block(bx + 1, by + 1);
        const int wp = (m_bw - i) * (bh - j), wq = i * (bh - j), wr = (m_bw - i) * j, ws = i * j;
        const int colourShift = m_twoBpp ? 7 : 6;  // weights sum to 32 or 16
        const int alphaShift = m_twoBpp ? 5 : 4;
        const Colour* pa[4] = {&p.a, &q.a, &r.a, &s.a};
        const Colour* pb[4] = {&p.b, &q.b, &r.b, &s.b};
        const int w[4] = {wp, wq, wr, ws};
        int va[4] = {0, 0, 0, 0}, vb[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            va[0] += w[k] * pa[k]->r, va[1] += w[k] * pa[k]->g, va[2] += w[k] * pa[k]->b, va[3] += w[k] * pa[k]->a;
            vb[0] += w[k] * pb[k]->r, vb[1] += w[k] * pb[k]->g, vb[2] += w[k] * pb[k]->b, vb[3] += w[k] * pb[k]->a;
        }
        // 5 bits to 8 is x * 8.25; 4 bits to 8 is x * 17.
        for (int c = 0; c < 3; ++c) {
            ca[c] = (va[c] >> colourShift) + (va[c] >> (colourShift - 5));
            cb[c] = (vb[c] >> colourShift) + (vb[c] >> (colourShift - 5));
        }
        ca[3] = (va[3] >> alphaShift) + (va[3] >> (alphaShift - 4));
        cb[3] = (vb[3] >> alphaShift) + (vb[3] >> (alphaShift - 4));
    }

    // Weight of colour B in eighths at a pixel.
    int modulation(int x, int y, bool& punch) const
    {
        static const int standard[4] = {0, 3, 5, 8};
        const int bx = floorDiv(x, m_bw), by = floorDiv(y, 4);
        const Block& b = block(bx, by);
        const int lx = x - bx * m_bw, ly = y - by * 4;
        if (!m_twoBpp) {
            const unsigned v = (b.modulation >> (2 * (ly * 4 + lx))) & 3;
            if (!b.mode)
                return standard[v];
            // Punch-through mode: the middle value is half-way and fully transparent.
            static const int punchThrough[4] = {0, 4, 4, 8};
            punch = v == 2;
            return punchThrough[v];
        }
        if (!b.mode || ((lx ^ ly) & 1) == 0)
            return standard[storedIndex(x, y)];
        switch (interpolationKind(b.modulation)) {
        case Kind::Horizontal:
            return (standard[storedIndex(x - 1, y)] + standard[storedIndex(x + 1, y)] + 1) / 2;
        case Kind::Vertical:
            return (standard[storedIndex(x, y - 1)] + standard[storedIndex(x, y + 1)] + 1) / 2;
        case Kind::Both:
            break;
        }
        return (standard[storedIndex(x - 1, y)] + standard[storedIndex(x + 1, y)] + standard[storedIndex(x, y - 1)] +
                standard[storedIndex(x, y + 1)] + 2) / 4;
    }

    enum class Kind { Both, Horizontal, Vertical };

    static Kind interpolationKind(uint32_t modulation)
    {
        if (!(modulation & 1))
            return Kind::Both;
        return (modulation & (1u << 20)) ? Kind::Vertical : Kind::Horizontal;
    }

    // The 2-bit table index stored for a pixel of a 2 bpp level: one bit per pixel
    // in direct mode, or one of the 16 values kept on the even squares of the
    // block's checkerboard in interpolated mode.
    int storedIndex(int x, int y) const
    {
        const int bx = floorDiv(x, m_bw), by = floorDiv(y, 4);
        const Block& b = block(bx, by);
        const int lx = x - bx * m_bw, ly = y - by * 4;
        if (!b.mode)
            return ((b.modulation >> (ly * 8 + lx)) & 1) ? 3 : 0;
        uint32_t bits = b.modulation;
        // The low bits of values 0 and 10 carry the interpolation flags; those values
        // repeat their high bit instead.
        if (bits & 1)
            bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
        bits = (bits & 2) ? bits | 1u : bits & ~1u;
        const int k = (ly * 8 + lx) / 2;
        return (bits >> (2 * k)) & 3;
    }

    unsigned m_wb, m_hb;
    int m_bw;
    bool m_twoBpp;
    unsigned m_firstRow, m_rows;  // the block rows held, from m_firstRow on, wrapping
    std::vector<Block> m_blocks;
};

} // namespace

size_t PvrtcDecoder::levelSize(unsigned width, unsigned height, bool twoBitsPerPixel)
{
    size_t wb = twoBitsPerPixel ? width / 8 : width / 4;
    size_t hb = height / 4;
    if (wb < 2)
        wb = 2;
    if (hb < 2)
        hb = 2;
    return wb * hb * 8;
}

bool PvrtcDecoder::decode(const unsigned char* data, size_t length, unsigned width, unsigned height,
                          bool twoBitsPerPixel, bool keepAlpha, unsigned char* rgba)
{
    return decodeRows(data, length, width, height, twoBitsPerPixel, keepAlpha, 0, height, rgba);
}

bool PvrtcDecoder::decodeRows(const unsigned char* data, size_t length, unsigned width, unsigned height,
                              bool twoBitsPerPixel, bool keepAlpha, unsigned firstRow, unsigned rows,
                              unsigned char* rgba)
{
    if (!data || !rgba || !isPowerOfTwo(width) || !isPowerOfTwo(height) || width > 65536 || height > 65536)
        return false;
    if (length < levelSize(width, height, twoBitsPerPixel) || firstRow > height || rows > height - firstRow)
        return false;
    if (rows == 0)
        return true;
    unsigned wb = twoBitsPerPixel ? width / 8 : width / 4;
    unsigned hb = height / 4;
    wb = wb < 2 ? 2 : wb;
    hb = hb < 2 ? 2 : hb;
    // A pixel blends the blocks whose centres surround it (two pixels up or down) and,
    // at 2 bpp, reads its neighbours' modulation one pixel away.
    const int lowest = floorDiv(int(firstRow) - 2, 4);
    const int highest = floorDiv(int(firstRow + rows - 1) + 2, 4);
    Level level(wb, hb, twoBitsPerPixel, lowest, unsigned(highest - lowest + 1));
    level.load(data);
    unsigned char* out = rgba;
    for (unsigned y = firstRow; y < firstRow + rows; ++y) {
        for (unsigned x = 0; x < width; ++x, out += 4) {
            level.pixel(int(x), int(y), out);
            if (!keepAlpha)
                out[3] = 255;
        }
    }
    return true;
}

unsigned PvrtcDecoder::bandRows(unsigned width, size_t maxBytes)
{
    const size_t rowBytes = size_t(width) * 4;
    const size_t blockRows = maxBytes / rowBytes / 4;
    if (blockRows == 0)
        return 4;
    return blockRows > 65536 / 4 ? 65536u : unsigned(blockRows * 4);
}

} // namespace host
